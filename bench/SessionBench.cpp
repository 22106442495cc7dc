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
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Levels/LevelController.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Services/SimulatedChannel.h"
#include "game/Session/GameController.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/Session/Signals/PlaySignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include <algorithm>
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

// VL_BENCH_SESSION_SHOTS=FOLDER writes the moments the session passes
// through as PNGs there (menu, play, win, revive, the revive video), for
// looking at what was measured.
void Shot(Engine::Application& app, const char* name)
{
    const char* folder = std::getenv("VL_BENCH_SESSION_SHOTS");
    if (!folder || app.Render().Renderer().IsNull())
        return;
    app.Render().ScreenshotAfterFrames(std::string(folder) + "/" + name + ".png", 1);
    app.GetRuntime().RunFrame(cStep);
    app.Render().Renderer().WaitForScreenshots();
}

// The frames a stretch of the session took: how many, and the longest (a
// hitch the player sees on top of the animations the flow plays).
struct Stretch
{
    int frames = 0;
    double longestMs = 0.0;
    void Add(const Stretch& other)
    {
        frames += other.frames;
        longestMs = std::max(longestMs, other.longestMs);
    }
};

bool RunUntil(Engine::Application& app, const std::function<bool()>& done, int limit = 3000,
              Stretch* stretch = nullptr)
{
    for (int i = 0; i < limit && !done(); ++i)
    {
        const Clock::time_point frame = Clock::now();
        app.GetRuntime().RunFrame(cStep);
        if (stretch)
        {
            ++stretch->frames;
            stretch->longestMs = std::max(stretch->longestMs, Ms(frame));
        }
    }
    return done();
}

int RunSession(Bench::Output& out, bool headless, const std::string& prefix)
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
    Engine::ApplicationSettings settings;
    settings.headless = headless;
    auto app = std::make_unique<Engine::Application>(settings);
    const double made = Ms(start);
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
    // The loader's stretch: its count of one percent a frame, the main
    // scene built behind it and woken.
    Stretch loader;
    RunUntil(
        *app, [&] { return Find<DefaultNamespace::MainScreenController>(*app) != nullptr; }, 3000, &loader);
    const double awake = Ms(start);
    // The main scene's: the first level loaded, the fade lifted, the menu
    // shown.
    Stretch shown;
    const bool menuUp = RunUntil(
        *app,
        [&]
        {
            menu = Find<DefaultNamespace::MainScreenController>(*app);
            return menu && menu->IsShowing() && !menu->IsAnimating() && menu->IsInteractable();
        },
        3000, &shown);
    const double launch = Ms(start);
    if (!menuUp)
    {
        std::fprintf(stderr, "session bench: the main menu never came up\n");
        return 1;
    }
    out.Add(prefix + "launch_to_menu_ms", launch);
    out.Add(prefix + "launch_app_ms", made);
    out.Add(prefix + "launch_loader_frames", loader.frames);
    out.Add(prefix + "launch_loader_ms", awake - made);
    out.Add(prefix + "launch_menu_frames", shown.frames);
    out.Add(prefix + "launch_menu_ms", launch - awake);
    loader.Add(shown);
    out.Add(prefix + "launch_longest_frame_ms", loader.longestMs);
    RunUntil(*app, [&] { return !menu->IsAnimating(); });
    Shot(*app, "menu");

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
    out.Add(prefix + "level_load_ms", Bench::Median(loads));

    // Play, win, and wait for the level-won screen.
    std::shared_ptr<Engine::SignalBus> bus(main->Bus(), [](Engine::SignalBus*) {});
    bus->Fire(DefaultNamespace::PlaySignal{});
    DefaultNamespace::LevelController* first = game->CurrentLevel();
    if (!first || !RunUntil(*app, [&] { return first->IsActivated(); }))
        return 1;
    RunUntil(
        *app, [] { return false; }, 45);
    Shot(*app, "play");
    first->FinishLevel(true);
    auto* win = Find<DefaultNamespace::LevelWinScreenController>(*app);
    if (!win || !RunUntil(*app, [&] { return win->IsShowing() && !win->IsAnimating(); }))
    {
        std::fprintf(stderr, "session bench: the level-won screen never came up\n");
        return 1;
    }
    Shot(*app, "win");
    const Clock::time_point tapped = Clock::now();
    bus->Fire(DefaultNamespace::ContinueSignal{});
    Stretch continuing;
    const bool started = RunUntil(
        *app,
        [&]
        {
            DefaultNamespace::LevelController* current = game->CurrentLevel();
            return current && current != first && current->IsActivated();
        },
        3000, &continuing);
    const double continued = Ms(tapped);
    if (!started)
    {
        std::fprintf(stderr, "session bench: the next level never started\n");
        return 1;
    }
    out.Add(prefix + "continue_ms", continued);
    out.Add(prefix + "continue_frames", continuing.frames);
    out.Add(prefix + "continue_longest_frame_ms", continuing.longestMs);

    if (std::getenv("VL_BENCH_SESSION_SHOTS") && !headless)
    {
        // A kill, a loss, the revive offer and its video.
        std::string ruleError;
        if (auto rule = DefaultNamespace::AdReadinessRule::Parse("always", ruleError))
            if (auto* channel = Find<DefaultNamespace::SimulatedChannel>(*app))
                channel->SetReadiness(*rule);
        DefaultNamespace::LevelController* second = game->CurrentLevel();
        RunUntil(
            *app, [] { return false; }, 90);
        Engine::Container* level = app->Scenes().ContextOf(second->Owner().Scene());
        level->Bus()->Fire(
            DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
        second->FinishLevel(false);
        auto* revive = Find<DefaultNamespace::ReviveScreenController>(*app);
        if (revive && RunUntil(*app, [&] { return revive->IsShowing() && !revive->IsAnimating(); }))
        {
            Shot(*app, "revive");
            revive->OnRvClicked();
            RunUntil(
                *app, [] { return false; }, 120);
            Shot(*app, "revive-video");
        }
    }
    app.reset();
    std::filesystem::remove_all(data);
    return 0;
}

} // namespace

// The same without rendering (headless_*): what the game's own work costs,
// apart from the software rasteriser of an offscreen window.
VL_BENCH(session, "launch to the interactive menu, a level load, continue to the next level")
{
    const int status = RunSession(out, false, "");
    return status != 0 ? status : RunSession(out, true, "headless_");
}
