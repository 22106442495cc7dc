#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace ContactSheet
{

// What to render: a clip on the rig, or a state of the animator found in
// a template (any animated prefab). Paths are resource paths below
// `assetRoot`.
struct Options
{
    std::string assetRoot = "assets";
    std::string rig = "Characters/Humanoid";
    int skin = 0;
    std::string clip;         // e.g. "Animation/Player/Punch"
    std::string templatePath; // instead of rig + clip: a template with an Animator
    std::string state;        // the template's animator state to render
    int frames = 12;
    int columns = 4;
    int cellSize = 192; // pixels, square
    // "side": from the front right, where strikes and strides read in
    // profile; "game": high behind, looking down as the game's camera does,
    // which is how a player sees the clip.
    std::string view = "side";
};

// Renders `frames` evenly spaced poses of the clip (from its start to its
// end; a loop stops one step short of repeating its first frame) through a
// hidden window with the GL renderer (SDL's offscreen driver needs no
// display). Empty with `error` set when something cannot be loaded or no
// GL context exists.
std::vector<Engine::Image> RenderFrames(const Options& options, std::string& error);

// The frames laid out left to right, top to bottom, with a thin gap.
Engine::Image Compose(const std::vector<Engine::Image>& frames, int columns);

} // namespace ContactSheet
