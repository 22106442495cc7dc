// The session from the player's side, in an offscreen window with frames of
// a fixed 1/60 s run as fast as the machine goes (as `--fixed-dt`):
//   launch_to_menu_ms   the application made, the loader counting to 100 %,
//                       the main scene built, the first level loaded, up to
//                       the first frame the main menu takes taps,
//   level_load_ms       median of a level scene loaded additively into its
//                       own context and awake (the catalogue's load),
//   continue_ms         the level-won screen's continue to the next level
//                       started (the specified hides, the 1.5 s camera glide
//                       and the world progress show run in game time).
#include "bench/BenchRegistry.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Levels/LevelController.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Session/GameController.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/Session/Signals/PlaySignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float cStep = 1.0f / 60.0f;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

template <class T>
T* Find(Engine::Application& app)
{
    auto all = app.GetWorld().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

bool RunUntil(Engine::Application& app, const std::function<bool()>& done, int limit = 3000)
{
    for (int i = 0; i < limit && !done(); ++i)
        app.GetRuntime().RunFrame(cStep);
    return done();
}

} // namespace

VL_BENCH(session, "launch to the interactive menu, a level load, continue to the next level")
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "session bench: %s (run from the repository root)\n", error.c_str());
        return 1;
    }
    // Its own data folder: a fresh install, and the player's own progress untouched.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vaultline-session-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("VAULTLINE_DATA_DIR", data.c_str(), 1);
    Engine::Log::SetEnabled(false);

    const Clock::time_point start = Clock::now();
    auto app = std::make_unique<Engine::Application>();
    std::vector<std::string> buildList = {"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                          "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"};
    app->Scenes().SetBuildList(buildList);
    // No ads: an interstitial would hold the game until it is closed.
    auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
    overrides->readiness = "never";
    app->ProjectContext().BindInstance(overrides);
    app->GetRuntime().GetTime().SetFixedFrameDelta(cStep);
    app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
    DefaultNamespace::MainScreenController* menu = nullptr;
    const bool menuUp =
        RunUntil(*app,
                 [&]
                 {
                     menu = Find<DefaultNamespace::MainScreenController>(*app);
                     return menu && menu->IsShowing() && !menu->IsAnimating() && menu->IsInteractable();
                 });
    const double launch = Ms(start);
    if (!menuUp)
    {
        std::fprintf(stderr, "session bench: the main menu never came up\n");
        return 1;
    }
    out.Add("launch_to_menu_ms", launch);

    DefaultNamespace::GameController* game = Find<DefaultNamespace::GameController>(*app);
    Engine::Container* main = app->Scenes().ContextOf(app->Scenes().FindScene("Main Scene"));
    if (!game || !main)
        return 1;
    auto levels = main->Resolve<
        Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>>();
    std::vector<double> loads;
    for (int i = 0; i < 15; ++i)
    {
        const Clock::time_point t = Clock::now();
        auto load = levels->LoadCurrentLevel<DefaultNamespace::LevelController>();
        RunUntil(*app, [&] { return !load.IsPending(); });
        loads.push_back(Ms(t));
        Engine::Ref<DefaultNamespace::LevelController> loaded;
        load.Then([&](const Engine::Ref<DefaultNamespace::LevelController>& l) { loaded = l; });
        if (!loaded)
            return 1;
        auto unload = levels->UnloadLevel(
            Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(loaded.Get()));
        RunUntil(*app, [&] { return !unload.IsPending(); });
    }
    out.Add("level_load_ms", Bench::Median(loads));

    // Play, win, and wait for the level-won screen.
    std::shared_ptr<Engine::SignalBus> bus(main->Bus(), [](Engine::SignalBus*) {});
    bus->Fire(DefaultNamespace::PlaySignal{});
    DefaultNamespace::LevelController* first = game->CurrentLevel();
    if (!first || !RunUntil(*app, [&] { return first->IsActivated(); }))
        return 1;
    first->FinishLevel(true);
    auto* win = Find<DefaultNamespace::LevelWinScreenController>(*app);
    if (!win || !RunUntil(*app, [&] { return win->IsShowing() && !win->IsAnimating(); }))
    {
        std::fprintf(stderr, "session bench: the level-won screen never came up\n");
        return 1;
    }
    const Clock::time_point tapped = Clock::now();
    bus->Fire(DefaultNamespace::ContinueSignal{});
    const bool started = RunUntil(*app,
                                  [&]
                                  {
                                      DefaultNamespace::LevelController* current = game->CurrentLevel();
                                      return current && current != first && current->IsActivated();
                                  });
    const double continued = Ms(tapped);
    if (!started)
    {
        std::fprintf(stderr, "session bench: the next level never started\n");
        return 1;
    }
    out.Add("continue_ms", continued);
    app.reset();
    std::filesystem::remove_all(data);
    return 0;
}
