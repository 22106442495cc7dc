#pragma once

// A level of the build list opened the way `--scene` opens it and flown
// along one of its autopilot routes, for benches that time whole levels.

#include "engine/content/SceneManager.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Application;
}

namespace Bench
{

// The project's layer table, read before any application is made; false
// (and why, on stderr) when the bench does not run from the repository root.
bool LoadLayers(const char* bench);

// The build list's level scenes in their order ("Scenes/Levels/Level 01").
std::vector<std::string> BuildListLevels();

struct OpenLevel;

// The level with the most scene objects once loaded (empty when one fails
// to load), and how many it has.
std::string LargestLevel(const std::vector<std::string>& levels, std::size_t& objects);

struct OpenLevel
{
    std::unique_ptr<Engine::Application> app;
    Engine::SceneId scene = 0;
    double loadMs = 0.0;

    OpenLevel();
    ~OpenLevel();
    // `before`, when given, is loaded and unloaded first: the game loads a
    // level into an application that already holds the shared templates,
    // meshes and clips its earlier levels used. Frames last 1/60 s and the
    // game's random source starts from the levels' proof seed.
    bool Open(const std::string& level, bool headless, const std::string& before = {});
};

// Flies `route` until the run is over, or for `maxFrames` frames when that
// is not 0; `frame` runs each frame (it must run the runtime's frame and may
// time it). False (and why, on stderr) when the route cannot be flown or
// ends in anything but a win.
bool FlyRoute(OpenLevel& level, const std::string& route, const std::function<void()>& frame,
              std::size_t maxFrames = 0);

} // namespace Bench
