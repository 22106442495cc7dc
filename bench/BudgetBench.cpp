// The frame budget of the heaviest level (the most scene objects), flown
// along its `finish` route, each frame cut into its phases:
//   input, gamecode (starts, fixed/frame/late updates, routines, scene
//   steps: what is left of the frame once the others are taken out), physics
//   (transform sync and Bullet's step), animation, tweens, ui (the
//   interface's pass), submit (the rest of drawing: gathering and GL calls)
//   and gpu_wait (the rasteriser finishing the frame).
// Printed per phase as PHASE_median_ms and PHASE_p99_ms. The game-side
// phases come from a headless flight (one thread: one core's work), the
// drawing phases from a flight at 540x960 with LP_NUM_THREADS=2 in a child
// process (llvmpipe reads the variable once). Also:
//   game_p99_ms        game code and physics of a frame, p99 (headless),
//   render_median_ms, render_p95_ms
//                      the whole drawn frame,
//   calibration_ms     a fixed arithmetic workload timed in the same run.
// Machines differ and are noisy, so a phase is compared with a committed
// baseline only as a multiple of calibration_ms:
//   VL_BUDGET_BASELINE=FILE  fails (status 3) when a headless phase's
//                            median is more than 10 % above its baseline
//                            multiple (phases under 0.02 ms are noise and
//                            not compared); up to VL_BUDGET_ATTEMPTS
//                            flights (default 1), keeping each phase's
//                            best, since load only ever adds time;
//                            A machine whose calibration differs from the
//                            baseline's by more than 30 % is another kind
//                            of machine: the check is skipped, said so;
//   VL_BUDGET_WRITE=FILE     writes the baseline of this run (the level,
//                            the calibration, each phase's multiple);
//   VL_BUDGET_HEADLESS_ONLY=1 skips the drawn flight, and
//   VL_BUDGET_FRAMES=N flies only the route's first N frames (the CI check:
//                            the checked build is slow, and a baseline holds
//                            for the frames it was taken on).
#include "bench/BenchRegistry.h"
#include "bench/ChildProcess.h"
#include "bench/LevelFlight.h"
#include "bench/TimedStages.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/host/IInputSystem.h"
#include "engine/host/IRenderSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/IOverlayPass.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using Bench::MsSince;
constexpr float cStep = 1.0f / 60.0f;
constexpr const char* cRoute = "finish";
constexpr double cTolerance = 1.10;
constexpr double cNoiseFloorMs = 0.02;
constexpr double cOtherMachine = 1.3;
const char* const cHeadlessPhases[] = {"input", "gamecode", "physics", "animation", "tweens"};
const char* const cDrawnPhases[] = {"ui", "submit", "gpu_wait"};

class TimedInput final : public Engine::IInputSystem
{
public:
    explicit TimedInput(Engine::IInputSystem& inner) : mInner(inner) {}
    void PollEvents() override
    {
        const auto start = Clock::now();
        mInner.PollEvents();
        ms += MsSince(start);
    }
    double ms = 0.0;

private:
    Engine::IInputSystem& mInner;
};

class TimedRender final : public Engine::IRenderSystem
{
public:
    explicit TimedRender(Engine::IRenderSystem& inner) : mInner(inner) {}
    void Render(Engine::World& world) override
    {
        const auto start = Clock::now();
        mInner.Render(world);
        ms += MsSince(start);
    }
    double ms = 0.0;

private:
    Engine::IRenderSystem& mInner;
};

class TimedOverlay final : public Engine::IOverlayPass
{
public:
    explicit TimedOverlay(Engine::IOverlayPass& inner) : mInner(inner) {}
    void Draw(Engine::World& world, Engine::IRenderer& renderer) override
    {
        const auto start = Clock::now();
        mInner.Draw(world, renderer);
        ms += MsSince(start);
    }
    double ms = 0.0;

private:
    Engine::IOverlayPass& mInner;
};

using Samples = std::map<std::string, std::vector<double>>;

// One flight of the level with every phase timed, frame by frame.
bool FlyTimed(const std::string& level, bool headless, Samples& samples, std::size_t maxFrames = 0)
{
    Bench::OpenLevel open;
    if (!open.Open(level, headless))
        return false;
    Engine::Application& app = *open.app;
    Engine::Runtime& runtime = app.GetRuntime();
    TimedInput input(*app.Input());
    Bench::TimedPhysics physics(app.Physics());
    Bench::TimedAnimation animation(app.Animation());
    Bench::TimedTweens tweens(app.Tweens());
    TimedRender render(app.Render());
    TimedOverlay ui(app.Ui());
    runtime.SetInput(&input);
    runtime.SetPhysics(&physics);
    runtime.SetAnimation(&animation);
    runtime.SetTweens(&tweens);
    runtime.SetRender(&render);
    app.Render().RemoveOverlayPass(&app.Ui());
    app.Render().AddOverlayPass(&ui);
    Engine::IRenderer& renderer = app.Render().Renderer();
    const bool won = Bench::FlyRoute(
        open, cRoute,
        [&]
        {
            input.ms = physics.engineMs = animation.engineMs = tweens.engineMs = render.ms = ui.ms = 0.0;
            const auto start = Clock::now();
            runtime.RunFrame(cStep);
            const double frame = MsSince(start);
            const auto finishing = Clock::now();
            if (!renderer.IsNull())
                renderer.Finish();
            const double wait = MsSince(finishing);
            const double game =
                frame - input.ms - physics.engineMs - animation.engineMs - tweens.engineMs - render.ms;
            samples["input"].push_back(input.ms);
            samples["gamecode"].push_back(std::max(0.0, game));
            samples["physics"].push_back(physics.engineMs);
            samples["animation"].push_back(animation.engineMs);
            samples["tweens"].push_back(tweens.engineMs);
            samples["ui"].push_back(ui.ms);
            samples["submit"].push_back(std::max(0.0, render.ms - ui.ms));
            samples["gpu_wait"].push_back(wait);
            samples["game_and_physics"].push_back(std::max(0.0, game) + physics.engineMs);
            samples["frame"].push_back(frame + wait);
        },
        maxFrames);
    // The wrappers die with this function: the application goes first.
    runtime.SetInput(app.Input());
    runtime.SetPhysics(&app.Physics());
    runtime.SetAnimation(&app.Animation());
    runtime.SetTweens(&app.Tweens());
    runtime.SetRender(&app.Render());
    app.Render().RemoveOverlayPass(&ui);
    app.Render().AddOverlayPass(&app.Ui());
    return won;
}

// The same work on every machine: integer mixing and float arithmetic over
// a table that stays in the first-level cache. The fastest of several runs:
// load on the machine only ever adds time, so the minimum is the machine's.
double CalibrationMs()
{
    std::vector<float> table(4096, 1.0f);
    std::vector<double> runs;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    volatile float sink = 0.0f;
    for (int run = 0; run < 15; ++run)
    {
        const auto start = Clock::now();
        float sum = 0.0f;
        for (int i = 0; i < 400000; ++i)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            float& cell = table[state & 4095u];
            cell = cell * 0.999f + static_cast<float>(state & 255u) * 0.001f;
            sum += cell;
        }
        sink = sink + sum;
        runs.push_back(MsSince(start));
    }
    return *std::min_element(runs.begin(), runs.end());
}

const char* Level()
{
    const char* level = std::getenv("VL_BENCH_LEVEL");
    return level != nullptr && *level != '\0' ? level : nullptr;
}

void AddPhases(Bench::Output& out, const Samples& samples, const char* const* phases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::vector<double>& values = samples.at(phases[i]);
        out.Add(std::string(phases[i]) + "_median_ms", Bench::Median(values));
        out.Add(std::string(phases[i]) + "_p99_ms", Bench::Percentile(values, 0.99));
    }
}

// `best` holds each phase as a multiple of the calibration; `calibration`
// turns it back into milliseconds for the noise floor and the message.
int Compare(const nlohmann::json& baseline, const std::map<std::string, double>& best, double calibration)
{
    int regressions = 0;
    for (const char* phase : cHeadlessPhases)
    {
        const nlohmann::json& phases = baseline["phases"];
        if (!phases.contains(phase) || !phases[phase].is_number())
            continue;
        const double base = phases[phase].get<double>();
        const double allowed = base * cTolerance;
        const double ratio = best.at(phase);
        if (ratio > allowed && ratio * calibration > cNoiseFloorMs)
        {
            std::fprintf(stderr,
                         "budget bench: %s takes %.2f x the calibration a frame (%.4f ms), %.0f %% of its "
                         "baseline %.2f x\n",
                         phase, ratio, ratio * calibration, 100.0 * ratio / base, base);
            ++regressions;
        }
    }
    return regressions;
}

} // namespace

VL_BENCH_NAMED(budget_drawn, "budget-drawn",
               "Helper of the budget bench: the VL_BENCH_LEVEL level's drawing phases at 540x960")
{
    const char* level = Level();
    if (level == nullptr || !Bench::LoadLayers("budget"))
        return 2;
    Engine::Log::SetEnabled(false);
    Samples samples;
    if (!FlyTimed(level, false, samples))
        return 1;
    AddPhases(out, samples, cDrawnPhases, std::size(cDrawnPhases));
    out.Add("render_median_ms", Bench::Median(samples.at("frame")));
    out.Add("render_p95_ms", Bench::Percentile(samples.at("frame"), 0.95));
    return 0;
}

VL_BENCH(budget, "The heaviest level's frame by phase (median and p99, headless on one core and drawn at "
                 "540x960 with two rasteriser threads), checked against a baseline as multiples of a "
                 "calibration workload")
{
    if (!Bench::LoadLayers("budget"))
        return 2;
    Engine::Log::SetEnabled(false);
    nlohmann::json baseline;
    if (const char* file = std::getenv("VL_BUDGET_BASELINE"))
    {
        std::ifstream in(file);
        baseline = nlohmann::json::parse(in, nullptr, false);
        if (!baseline.is_object() || !baseline["level"].is_string() || !baseline["phases"].is_object() ||
            !baseline["calibration_ms"].is_number())
        {
            std::fprintf(stderr, "budget bench: the baseline %s lacks its level, calibration_ms or phases\n",
                         file);
            return 2;
        }
    }
    // A baseline holds for the level it was taken on, whatever heavier
    // levels were added since.
    std::size_t objects = 0;
    const std::string level = baseline.is_object() ? baseline["level"].get<std::string>()
                                                   : Bench::LargestLevel(Bench::BuildListLevels(), objects);
    if (level.empty())
        return 1;
    const char* attemptsText = std::getenv("VL_BUDGET_ATTEMPTS");
    const int attempts = std::clamp(attemptsText != nullptr ? std::atoi(attemptsText) : 1, 1, 5);
    const char* framesText = std::getenv("VL_BUDGET_FRAMES");
    const auto maxFrames =
        static_cast<std::size_t>(std::max(0, framesText != nullptr ? std::atoi(framesText) : 0));

    // Each phase's best median over the attempts, as a multiple of the
    // calibration timed right after its flight.
    Samples samples;
    std::map<std::string, double> best;
    double calibration = 0.0;
    int regressions = 0;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        Samples flight;
        if (!FlyTimed(level, true, flight, maxFrames))
            return 1;
        const double calibrated = CalibrationMs();
        for (const char* phase : cHeadlessPhases)
        {
            const double ratio = Bench::Median(flight.at(phase)) / calibrated;
            if (attempt == 0 || ratio < best[phase])
                best[phase] = ratio;
        }
        if (attempt == 0)
        {
            samples = std::move(flight);
            calibration = calibrated;
        }
        if (attempt == 0 && baseline.is_object())
        {
            // Ratios to the calibration carry over between machines of a
            // kind; on a much faster or slower one they say little.
            const double theirs = baseline["calibration_ms"].get<double>();
            if (calibrated > theirs * cOtherMachine || calibrated < theirs / cOtherMachine)
            {
                std::printf("budget bench: skipped the baseline check: this machine's calibration takes %.3f "
                            "ms, the baseline's %.3f ms\n",
                            calibrated, theirs);
                baseline = nlohmann::json();
            }
        }
        regressions = baseline.is_object() ? Compare(baseline, best, calibration) : 0;
        // Without a baseline every attempt runs: a baseline is written from
        // the best of them.
        if (regressions == 0 && baseline.is_object())
            break;
    }
    if (objects > 0)
        out.Add("heaviest_level_objects", static_cast<double>(objects));
    out.Add("frames", static_cast<double>(samples.at("gamecode").size()));
    out.Add("calibration_ms", calibration);
    AddPhases(out, samples, cHeadlessPhases, std::size(cHeadlessPhases));
    out.Add("game_p99_ms", Bench::Percentile(samples.at("game_and_physics"), 0.99));
    if (const char* headlessOnly = std::getenv("VL_BUDGET_HEADLESS_ONLY");
        headlessOnly == nullptr || *headlessOnly != '1')
    {
        const std::map<std::string, double> drawn =
            Bench::ChildFigures("budget-drawn", {"VL_BENCH_LEVEL=" + level, "LP_NUM_THREADS=2"});
        if (drawn.count("render_median_ms") == 0)
        {
            std::fprintf(stderr, "budget bench: the drawn flight failed\n");
            return 1;
        }
        for (const auto& [key, value] : drawn)
            out.Add(key, value);
    }
    if (const char* file = std::getenv("VL_BUDGET_WRITE"))
    {
        nlohmann::json written = {{"level", level}, {"calibration_ms", calibration}};
        for (const char* phase : cHeadlessPhases)
            written["phases"][phase] = best.at(phase);
        std::ofstream stream(file);
        stream << written.dump(2) << "\n";
        if (!stream.flush())
        {
            std::fprintf(stderr, "budget bench: cannot write the baseline %s\n", file);
            return 2;
        }
    }
    return regressions == 0 ? 0 : 3;
}
