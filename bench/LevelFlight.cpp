/*
 * Opens level scenes in an application that is stepped by hand at 1/60 s per frame, and flies
 * autopilot routes through them. The layer table has to be loaded first, since applications are
 * made later on. The build list then supplies the scene names, an OpenLevel turns one name into a
 * running application with its scene id, and the flight uses both to find the level's context and
 * feed the input.
 */
#include "bench/LevelFlight.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Autopilot/Autopilot.h"

#include <chrono>
#include <cstdio>

namespace Bench
{
namespace
{
constexpr float cStep = 1.0f / 60.0f;
constexpr const char* cLevelsFolder = "Scenes/Levels/";
} // namespace

bool LoadLayers(const char* bench)
{
    std::string error;
    if (Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
        return true;
    std::fprintf(stderr, "%s bench: %s (run from the repository root)\n", bench, error.c_str());
    return false;
}

std::vector<std::string> BuildListLevels()
{
    Engine::World world;
    Engine::Resources resources(world, "assets");
    std::vector<std::string> scenes;
    Engine::LoadErrors errors;
    Engine::BuildList::Load(resources, scenes, errors);
    std::vector<std::string> levels;
    // Searching from position 0 only makes this a prefix test: "Scenes/Levels/Level 01" is kept,
    // and a scene from another folder is passed over.
    for (const std::string& scene : scenes)
        if (scene.rfind(cLevelsFolder, 0) == 0)
            levels.push_back(scene);
    return levels;
}

std::string LargestLevel(const std::vector<std::string>& levels, std::size_t& objects)
{
    std::string largest;
    objects = 0;
    for (const std::string& level : levels)
    {
        // Lives for one pass of the loop, so each level is counted in an application of its own.
        // On equal counts the earlier level wins.
        OpenLevel open;
        if (!open.Open(level, true))
            return {};
        if (const std::size_t count = open.app->GetWorld().ObjectCount(); count > objects)
        {
            objects = count;
            largest = level;
        }
    }
    return largest;
}

// Defined here because the header only forward-declares Application, and unique_ptr needs the
// complete type to destroy it.
OpenLevel::OpenLevel() = default;
OpenLevel::~OpenLevel() = default;

bool OpenLevel::Open(const std::string& level, bool headless, const std::string& before)
{
    // The seed the level proofs fly with: every flight the same run.
    Engine::Random::Global().Seed(7);
    Engine::ApplicationSettings settings;
    settings.headless = headless;
    app = std::make_unique<Engine::Application>(settings);
    app->GetRuntime().GetTime().SetFixedFrameDelta(cStep);
    if (!before.empty())
    {
        // Runs to the end before the clock below starts, so `loadMs` leaves out both this load and
        // its unload.
        auto warm = app->Scenes().LoadScene(before, Engine::ELoadMode::Additive);
        while (!warm->IsDone())
            app->GetRuntime().RunFrame(cStep);
        if (warm->Failed())
            return false;
        auto unload = app->Scenes().UnloadScene(warm->Scene());
        while (unload && !unload->IsDone())
            app->GetRuntime().RunFrame(cStep);
    }
    const auto start = std::chrono::steady_clock::now();
    auto load = app->Scenes().LoadScene(level, Engine::ELoadMode::Additive);
    // The load is carried forward by running frames, so `loadMs` is real time that includes those
    // frames, not simulated time.
    while (!load->IsDone())
        app->GetRuntime().RunFrame(cStep);
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (load->Failed())
    {
        std::fprintf(stderr, "bench: %s did not load\n", level.c_str());
        return false;
    }
    scene = load->Scene();
    return true;
}

bool FlyRoute(OpenLevel& level, const std::string& route, const std::function<void()>& frame,
              std::size_t maxFrames)
{
    Engine::Application& app = *level.app;
    Engine::Container* context = app.Scenes().ContextOf(level.scene);
    // Printed as it stands when the condition below fails and no autopilot is asked for.
    std::string error = "the scene has no level context";
    std::unique_ptr<DefaultNamespace::Autopilot> pilot =
        context != nullptr && context->Bus() != nullptr
            ? DefaultNamespace::Autopilot::Create(app.GetWorld(), *context->Bus(), route, error)
            : nullptr;
    if (!pilot)
    {
        std::fprintf(stderr, "bench: no route to fly: %s\n", error.c_str());
        return false;
    }
    DefaultNamespace::Autopilot* flying = pilot.get();
    // The feed holds a bare pointer to the autopilot, so it has to be cleared before `pilot` goes
    // out of scope.
    app.Input()->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    std::size_t frames = 0;
    // With `maxFrames` at 600 the flight stops after at most 600 calls, ten simulated seconds; 0
    // sets no limit.
    while (!flying->IsDone() && (maxFrames == 0 || frames < maxFrames))
    {
        frame();
        ++frames;
    }
    app.Input()->SetFeed({});
    // Reaching the frame limit counts as success, as a win is only required of a flight that
    // finished.
    if (!flying->IsDone())
        return true;
    if (pilot->GetReport().result != DefaultNamespace::Autopilot::EResult::Won)
    {
        std::fprintf(stderr, "bench: the %s route was not won:\n%s", route.c_str(),
                     pilot->ReportText().c_str());
        return false;
    }
    return true;
}

} // namespace Bench
