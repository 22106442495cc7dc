// The playground as a player meets it, at 540x960 through the real renderer
// (SDL's offscreen driver without a display):
//   median_ms, p95_ms                   frame time with every rasteriser core,
//   median_ms_2threads, p95_ms_2threads the same with LP_NUM_THREADS=2,
//   first_frame_ms                      process start to the first frame drawn,
//   rss_mb                              peak resident memory over a scripted
//                                       minute of play (fixed 1/60 s steps, run
//                                       as fast as the machine goes).
// llvmpipe reads LP_NUM_THREADS once per process, and "process start" has
// to include the exec, so those two figures come from child processes of
// this executable (the playground_frames and playground_first_frame
// helpers, not meant to be run by hand).
#include "bench/BenchRegistry.h"
#include "bench/ChildProcess.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scenes/SceneManager.h"
#include "game/Playground/PlaygroundScene.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float cStep = 1.0f / 60.0f;
constexpr int cWarmUpFrames = 60;
constexpr int cTimedFrames = 600;
constexpr int cMinuteFrames = 3600;
constexpr const char* cFirstFrameMarker = "first frame drawn";

struct Session
{
    std::unique_ptr<Engine::Application> app;
    Engine::InputState* input = nullptr;
};

bool Open(Session& playground)
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "playground bench: %s (run from the repository root)\n", error.c_str());
        return false;
    }
    Engine::Log::SetEnabled(false);
    playground.app = std::make_unique<Engine::Application>();
    Engine::Application& app = *playground.app;
    if (app.Input() == nullptr || app.Render().Renderer().IsNull())
    {
        std::fprintf(stderr, "playground bench: no window with GL could be opened\n");
        return false;
    }
    playground.input = &app.Input()->State();
    app.GetRuntime().GetTime().SetFixedFrameDelta(cStep);
    auto load = app.Scenes().LoadScene(Playground::cSceneResource, Engine::ELoadMode::Additive);
    while (!load->IsDone())
        app.GetRuntime().RunFrame(cStep);
    if (load->Failed())
    {
        std::fprintf(stderr, "playground bench: the playground scene did not load\n");
        return false;
    }
    return true;
}

// A minute of thumb play, by frame: runs in a slow circle with the thumb
// held, lets go and taps the middle of the screen (where boxes stand in the
// way every so often) and drops as a ragdoll and back twice a minute.
void Script(Engine::InputState& input, int frame)
{
    const glm::vec2 centre(270.0f, 380.0f);
    const int phase = frame % 600;
    if (phase == 0)
        input.PointerDown(Engine::InputState::cMouseTouchId, centre);
    if (phase < 480)
    {
        const float angle = static_cast<float>(frame) * 0.01f;
        input.PointerMove(Engine::InputState::cMouseTouchId,
                          centre + 120.0f * glm::vec2(std::sin(angle), std::cos(angle)));
    }
    if (phase == 480)
        input.PointerUp(Engine::InputState::cMouseTouchId, centre);
    if (phase == 500 || phase == 540)
        input.PointerDown(Engine::InputState::cMouseTouchId, {270.0f, 560.0f});
    if (phase == 503 || phase == 543)
        input.PointerUp(Engine::InputState::cMouseTouchId, {270.0f, 560.0f});
    if (frame % 1800 == 520 || frame % 1800 == 700)
        input.SetKey(Engine::EKey::Space, true);
    else
        input.SetKey(Engine::EKey::Space, false);
}

void TimedFrames(Session& playground, std::vector<double>& samples)
{
    Engine::Application& app = *playground.app;
    for (int frame = 0; frame < cWarmUpFrames + cTimedFrames; ++frame)
    {
        Script(*playground.input, frame);
        const auto start = Clock::now();
        app.GetRuntime().RunFrame(cStep);
        app.Render().Renderer().Finish();
        if (frame >= cWarmUpFrames)
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

double PeakRssMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1.0;
}

} // namespace

VL_BENCH(playground,
         "The playground at 540x960: frame times (all cores, 2 threads), first frame, peak memory")
{
    Session playground;
    if (!Open(playground))
        return 1;
    std::vector<double> samples;
    TimedFrames(playground, samples);
    out.Add("median_ms", Bench::Median(samples));
    out.Add("p95_ms", Bench::Percentile(samples, 0.95));
    for (int frame = 0; frame < cMinuteFrames; ++frame)
    {
        Script(*playground.input, frame);
        playground.app->GetRuntime().RunFrame(cStep);
    }
    out.Add("rss_mb", PeakRssMb());
    playground.app.reset();

    std::map<std::string, double> two = Bench::ChildFigures("playground_frames", {"LP_NUM_THREADS=2"});
    if (two.count("median_ms") == 0)
    {
        std::fprintf(stderr, "playground bench: the two-thread run failed\n");
        return 1;
    }
    out.Add("median_ms_2threads", two["median_ms"]);
    out.Add("p95_ms_2threads", two["p95_ms"]);

    // The child says so right after its first frame was drawn and finished.
    const auto start = Clock::now();
    double firstFrame = -1.0;
    Bench::RunChild({"--bench", "playground_first_frame"}, {},
                    [&](const std::string& line)
                    {
                        if (firstFrame < 0.0 && line == cFirstFrameMarker)
                            firstFrame =
                                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    });
    if (firstFrame < 0.0)
    {
        std::fprintf(stderr, "playground bench: the first-frame run failed\n");
        return 1;
    }
    out.Add("first_frame_ms", firstFrame);
    return 0;
}

VL_BENCH(playground_frames, "Helper of the playground bench: frame times in this process")
{
    Session playground;
    if (!Open(playground))
        return 1;
    std::vector<double> samples;
    TimedFrames(playground, samples);
    out.Add("median_ms", Bench::Median(samples));
    out.Add("p95_ms", Bench::Percentile(samples, 0.95));
    return 0;
}

VL_BENCH(playground_first_frame, "Helper of the playground bench: reports its first frame")
{
    Session playground;
    if (!Open(playground))
        return 1;
    playground.app->GetRuntime().RunFrame(cStep);
    playground.app->Render().Renderer().Finish();
    std::printf("%s\n", cFirstFrameMarker);
    std::fflush(stdout);
    (void)out; // its one figure is the moment of the line above, timed by the parent
    return 0;
}
