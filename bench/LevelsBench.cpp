// Every level of the build list, timed and proven:
//   level_load_ms                 median load of the largest level (the most
//                                 scene objects once loaded), headless, into
//                                 an application that loaded the first level
//                                 before, as the game does,
//   largest_level, largest_level_objects
//                                 which level that is (its number) and its size,
//   heaviest_level_frame_ms       p99 of a frame of that level flown along
//                                 its `finish` route headless (game code and
//                                 Bullet's step, no drawing: one thread, so
//                                 one core's work),
//   heaviest_level_frame_median_ms
//   heaviest_level_render_ms      median of the same flight drawn at 540x960
//                                 with LP_NUM_THREADS=2 (a child process:
//                                 llvmpipe reads the variable once),
//   heaviest_level_render_p95_ms
//   all_levels_autopilot_s        wall time to fly every level's `finish`
//                                 route headless, two children at a time
//                                 (the two cores CI has),
//   levels, levels_won            how many were flown and won.
// The bench fails (status 1) when a level is not won.
#include "bench/BenchRegistry.h"
#include "bench/ChildProcess.h"

#include "engine/app/Application.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Autopilot/Autopilot.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float cStep = 1.0f / 60.0f;
constexpr const char* cLevelsFolder = "Scenes/Levels/";
constexpr const char* cRoute = "finish";
constexpr int cLoadRepeats = 7;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool LoadLayers()
{
    std::string error;
    if (Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
        return true;
    std::fprintf(stderr, "levels bench: %s (run from the repository root)\n", error.c_str());
    return false;
}

std::vector<std::string> Levels()
{
    Engine::World world;
    Engine::Resources resources(world, "assets");
    std::vector<std::string> scenes;
    Engine::LoadErrors errors;
    Engine::BuildList::Load(resources, scenes, errors);
    std::vector<std::string> levels;
    for (const std::string& scene : scenes)
        if (scene.rfind(cLevelsFolder, 0) == 0)
            levels.push_back(scene);
    return levels;
}

// One application with one level loaded, as the command line's --scene
// opens it (the level's own stand-alone installer binds what it needs).
struct OpenLevel
{
    std::unique_ptr<Engine::Application> app;
    Engine::SceneId scene = 0;
    double loadMs = 0.0;

    // `before`, when given, is loaded first: the game loads a level into an
    // application that already holds the shared templates, meshes and
    // clips its earlier levels used.
    bool Open(const std::string& level, bool headless, const std::string& before = {})
    {
        Engine::ApplicationSettings settings;
        settings.headless = headless;
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(cStep);
        if (!before.empty())
        {
            auto warm = app->Scenes().LoadScene(before, Engine::ELoadMode::Additive);
            while (!warm->IsDone())
                app->GetRuntime().RunFrame(cStep);
            if (warm->Failed())
                return false;
            auto unload = app->Scenes().UnloadScene(warm->Scene());
            while (unload && !unload->IsDone())
                app->GetRuntime().RunFrame(cStep);
        }
        const Clock::time_point start = Clock::now();
        auto load = app->Scenes().LoadScene(level, Engine::ELoadMode::Additive);
        while (!load->IsDone())
            app->GetRuntime().RunFrame(cStep);
        loadMs = Ms(Clock::now() - start);
        if (load->Failed())
        {
            std::fprintf(stderr, "levels bench: %s did not load\n", level.c_str());
            return false;
        }
        scene = load->Scene();
        return true;
    }
};

// Flies the level's finish route and times each frame (to the renderer's
// finish when there is a window). False when the route cannot be flown or
// is not won.
bool Fly(OpenLevel& level, std::vector<double>& frames)
{
    Engine::Application& app = *level.app;
    Engine::Container* context = app.Scenes().ContextOf(level.scene);
    std::string error;
    std::unique_ptr<DefaultNamespace::Autopilot> pilot =
        context != nullptr && context->Bus() != nullptr
            ? DefaultNamespace::Autopilot::Create(app.GetWorld(), *context->Bus(), cRoute, error)
            : nullptr;
    if (!pilot)
    {
        std::fprintf(stderr, "levels bench: no route to fly: %s\n", error.c_str());
        return false;
    }
    DefaultNamespace::Autopilot* flying = pilot.get();
    app.Input()->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    Engine::IRenderer& renderer = app.Render().Renderer();
    while (!flying->IsDone())
    {
        const Clock::time_point start = Clock::now();
        app.GetRuntime().RunFrame(cStep);
        if (!renderer.IsNull())
            renderer.Finish();
        frames.push_back(Ms(Clock::now() - start));
    }
    app.Input()->SetFeed({});
    if (pilot->GetReport().result != DefaultNamespace::Autopilot::EResult::Won)
    {
        std::fprintf(stderr, "levels bench: the route was not won:\n%s", pilot->ReportText().c_str());
        return false;
    }
    return true;
}

// The heaviest level's name is handed to the child benches this way.
const char* HeaviestFromEnvironment()
{
    const char* level = std::getenv("VL_BENCH_LEVEL");
    if (level == nullptr || *level == '\0')
        std::fprintf(stderr, "levels bench: VL_BENCH_LEVEL names no level\n");
    return level;
}

int FlightFigures(Bench::Output& out, bool headless)
{
    const char* level = HeaviestFromEnvironment();
    if (level == nullptr || *level == '\0' || !LoadLayers())
        return 2;
    Engine::Log::SetEnabled(false);
    OpenLevel open;
    if (!open.Open(level, headless))
        return 1;
    if (!headless && open.app->Render().Renderer().IsNull())
    {
        std::fprintf(stderr, "levels bench: no window with GL could be opened\n");
        return 1;
    }
    std::vector<double> frames;
    if (!Fly(open, frames))
        return 1;
    out.Add("median_ms", Bench::Median(frames));
    out.Add("p95_ms", Bench::Percentile(frames, 0.95));
    out.Add("p99_ms", Bench::Percentile(frames, 0.99));
    out.Add("frames", static_cast<double>(frames.size()));
    return 0;
}

// Every level's finish route flown by children, `workers` at a time.
// Returns the wall seconds; `won` counts the routes that were won.
double FlyAll(const std::vector<std::string>& levels, int workers, int& won)
{
    std::atomic<std::size_t> next{0};
    std::atomic<int> wins{0};
    std::mutex report;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back(
            [&]
            {
                for (std::size_t index = next++; index < levels.size(); index = next++)
                {
                    const std::string name = Engine::BuildList::NameOf(levels[index]);
                    bool sawWin = false;
                    const int status =
                        Bench::RunChild({"--headless", "--quiet", "--scene", name, "--autopilot", cRoute,
                                         "--fixed-dt", "0.0166667", "--seed", "7"},
                                        {},
                                        [&](const std::string& line)
                                        { sawWin = sawWin || line.rfind("result: won", 0) == 0; });
                    if (status == 0 && sawWin)
                        ++wins;
                    else
                    {
                        std::lock_guard<std::mutex> lock(report);
                        std::fprintf(stderr, "levels bench: %s was not won by its %s route (status %d)\n",
                                     name.c_str(), cRoute, status);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    won = wins;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

VL_BENCH_NAMED(levels_flight, "levels-flight",
               "Helper of the levels bench: the VL_BENCH_LEVEL level's finish route headless")
{
    return FlightFigures(out, true);
}

VL_BENCH_NAMED(levels_render, "levels-render",
               "Helper of the levels bench: the VL_BENCH_LEVEL level's finish route drawn at 540x960")
{
    return FlightFigures(out, false);
}

VL_BENCH(levels, "Every level: the largest's load, the heaviest's frame headless and drawn with two "
                 "rasteriser threads, and the wall time to prove every level by its finish route")
{
    if (!LoadLayers())
        return 2;
    Engine::Log::SetEnabled(false);
    const std::vector<std::string> levels = Levels();
    if (levels.empty())
    {
        std::fprintf(stderr, "levels bench: the build list names no level\n");
        return 2;
    }
    // The largest level: the most objects once loaded.
    std::string largest;
    std::size_t largestObjects = 0;
    for (const std::string& level : levels)
    {
        OpenLevel open;
        if (!open.Open(level, true))
            return 1;
        const std::size_t objects = open.app->GetWorld().ObjectCount();
        if (objects > largestObjects)
        {
            largestObjects = objects;
            largest = level;
        }
    }
    std::vector<double> loads;
    for (int repeat = 0; repeat < cLoadRepeats; ++repeat)
    {
        OpenLevel open;
        if (!open.Open(largest, true, largest == levels.front() ? levels.back() : levels.front()))
            return 1;
        loads.push_back(open.loadMs);
    }
    out.Add("level_load_ms", Bench::Median(loads));
    const std::string name = Engine::BuildList::NameOf(largest);
    out.Add("largest_level", std::atof(name.substr(name.find_last_of(' ') + 1).c_str()));
    out.Add("largest_level_objects", static_cast<double>(largestObjects));

    const std::string environment = "VL_BENCH_LEVEL=" + largest;
    const std::map<std::string, double> flight = Bench::ChildFigures("levels-flight", {environment});
    const std::map<std::string, double> drawn =
        Bench::ChildFigures("levels-render", {environment, "LP_NUM_THREADS=2"});
    if (flight.count("p99_ms") == 0 || drawn.count("median_ms") == 0)
    {
        std::fprintf(stderr, "levels bench: the heaviest level's flights failed\n");
        return 1;
    }
    out.Add("heaviest_level_frame_ms", flight.at("p99_ms"));
    out.Add("heaviest_level_frame_median_ms", flight.at("median_ms"));
    out.Add("heaviest_level_render_ms", drawn.at("median_ms"));
    out.Add("heaviest_level_render_p95_ms", drawn.at("p95_ms"));

    int won = 0;
    out.Add("all_levels_autopilot_s", FlyAll(levels, 2, won));
    out.Add("levels", static_cast<double>(levels.size()));
    out.Add("levels_won", won);
    return won == static_cast<int>(levels.size()) ? 0 : 1;
}
