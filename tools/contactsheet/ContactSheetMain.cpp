// vl_contact_sheet: renders a clip of the rig (or a state of any animated
// template) to a PNG grid of frames, so clips can be checked by eye.
//
//   vl_contact_sheet --clip Animation/Player/Punch --out punch.png
//   vl_contact_sheet --template Templates/Chest --state Open --frames 8 --out chest.png

#include "ContactSheet.h"

#include "engine/log/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    CLI::App app{"Render an animation clip to a PNG contact sheet"};
    ContactSheet::Options options;
    std::string out = "contact-sheet.png";
    app.add_option("--assets", options.assetRoot, "The assets folder");
    app.add_option("--rig", options.rig, "The rig to animate (resource path)");
    app.add_option("--skin", options.skin, "Which of the rig's skins");
    app.add_option("--clip", options.clip, "The clip (resource path)");
    app.add_option("--template", options.templatePath, "Instead of a rig and a clip: an animated template");
    app.add_option("--state", options.state, "The template's animator state");
    app.add_option("--frames", options.frames, "Frames on the sheet");
    app.add_option("--columns", options.columns, "Frames per row");
    app.add_option("--size", options.cellSize, "Pixels per frame (square)");
    app.add_option("--view", options.view, "side (front right) or game (high behind, looking down)");
    app.add_option("--out", out, "The PNG to write");
    CLI11_PARSE(app, argc, argv);
    if (options.clip.empty() && options.templatePath.empty())
    {
        std::fprintf(stderr, "vl_contact_sheet: name a --clip or a --template\n");
        return 2;
    }
    // Without a display, SDL's offscreen driver still gives a GL context.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Log::SetEnabled(false);
    std::string error;
    const auto frames = ContactSheet::RenderFrames(options, error);
    if (frames.empty())
    {
        std::fprintf(stderr, "vl_contact_sheet: %s\n", error.c_str());
        return 1;
    }
    if (!ContactSheet::Compose(frames, options.columns).WritePng(out))
        return 1;
    std::printf("vl_contact_sheet: %zu frames written to %s\n", frames.size(), out.c_str());
    return 0;
}
