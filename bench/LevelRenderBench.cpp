// A full level's frame through the real renderer at 540x960: the scene file
// Scenes/Bench/LevelRender (300 static props, 30 rigged characters, laser
// turrets, two spark fountains of 500 particles, sky, fog and the in-game
// interface), with the characters idling, running, punching and lying as
// ragdolls.
//   median_ms, p95_ms   frame time to glFinish with every rasteriser core,
//   submit_ms           median of the main thread's part of it (simulation,
//                       gathering, submitting) before it waits for the
//                       rasteriser threads,
//   draws, triangles,
//   particles           what the last frame drew,
//   lp2_*               the same with LP_NUM_THREADS=2, from a child
//                       process (llvmpipe reads the variable once, at start).
// VL_BENCH_SCREENSHOT=FILE.png writes the frame after the timed ones.
#include "bench/BenchRegistry.h"
#include "bench/ChildProcess.h"

#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scenes/SceneManager.h"
#include "game/Playground/PlaygroundCharacter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float cStep = 1.0f / 60.0f;
constexpr int cWarmUpFrames = 120;
constexpr int cTimedFrames = 360;
constexpr const char* cScene = "Scenes/Bench/LevelRender";

struct Level
{
    std::unique_ptr<Engine::Application> app;
    std::vector<Playground::PlaygroundCharacter*> characters; // by name; valid while the scene is loaded
    Engine::Transform* camera = nullptr;
};

bool Open(Level& level)
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "level-render bench: %s (run from the repository root)\n", error.c_str());
        return false;
    }
    Engine::Log::SetEnabled(false);
    level.app = std::make_unique<Engine::Application>();
    Engine::Application& app = *level.app;
    if (app.Render().Renderer().IsNull())
    {
        std::fprintf(stderr, "level-render bench: no window with GL could be opened\n");
        return false;
    }
    app.GetRuntime().GetTime().SetFixedFrameDelta(cStep);
    auto load = app.Scenes().LoadScene(cScene, Engine::ELoadMode::Additive);
    while (!load->IsDone())
        app.GetRuntime().RunFrame(cStep);
    if (load->Failed())
    {
        std::fprintf(stderr, "level-render bench: %s did not load\n", cScene);
        return false;
    }
    Engine::World& world = app.GetWorld();
    level.characters = world.FindObjectsOfType<Playground::PlaygroundCharacter>();
    std::sort(level.characters.begin(), level.characters.end(),
              [](auto* a, auto* b) { return a->Owner().Name() < b->Owner().Name(); });
    for (Engine::Camera* camera : world.FindObjectsOfType<Engine::Camera>())
        level.camera = &camera->GetTransform();
    if (level.characters.size() != 30 || level.camera == nullptr)
    {
        std::fprintf(stderr, "level-render bench: the scene lacks its characters or camera\n");
        return false;
    }
    return true;
}

// A fifth of the characters each: idle, running in circles (two speeds),
// punching every second and a ragdoll (from the first frame on).
void Drive(Level& level, int frame)
{
    static const int cMelee = Engine::Animator::StringToHash("melee2");
    for (std::size_t i = 0; i < level.characters.size(); ++i)
    {
        Playground::PlaygroundCharacter& character = *level.characters[i];
        switch (i % 5)
        {
        case 1:
        case 2:
        {
            const float angle = static_cast<float>(frame) * 0.03f + static_cast<float>(i);
            const float speed = i % 5 == 1 ? 1.0f : 0.5f;
            character.SetMoveInput(speed * glm::vec3(std::sin(angle), 0.0f, std::cos(angle)));
            break;
        }
        case 3:
            if (frame % 60 == static_cast<int>(i) % 60)
                if (Engine::Animator* animator = character.GetAnimator())
                    animator->SetTrigger(cMelee);
            break;
        case 4:
            if (!character.IsRagdoll())
                character.SetRagdoll(true);
            break;
        default:
            break;
        }
    }
    level.camera->SetLocalPosition({0.0f, 9.0f, -4.0f + 0.01f * static_cast<float>(frame)});
}

void Measure(Level& level, Bench::Output& out, const std::string& prefix)
{
    Engine::Application& app = *level.app;
    Engine::IRenderer& renderer = app.Render().Renderer();
    std::vector<double> frames;
    std::vector<double> submits;
    auto ms = [](Clock::time_point from, Clock::time_point to)
    { return std::chrono::duration<double, std::milli>(to - from).count(); };
    for (int frame = 0; frame < cWarmUpFrames + cTimedFrames; ++frame)
    {
        Drive(level, frame);
        const Clock::time_point start = Clock::now();
        app.GetRuntime().RunFrame(cStep);
        const Clock::time_point submitted = Clock::now();
        renderer.Finish();
        if (frame < cWarmUpFrames) // particles reach their steady count, ragdolls settle
            continue;
        frames.push_back(ms(start, Clock::now()));
        submits.push_back(ms(start, submitted));
    }
    const Engine::RenderStats& stats = renderer.Stats();
    // For looking at what was measured: the frame after the timed ones.
    if (const char* shot = std::getenv("VL_BENCH_SCREENSHOT"); shot != nullptr && prefix.empty())
    {
        app.Render().ScreenshotAfterFrames(shot, 1);
        app.GetRuntime().RunFrame(cStep);
        renderer.WaitForScreenshots();
    }
    out.Add(prefix + "median_ms", Bench::Median(frames));
    out.Add(prefix + "p95_ms", Bench::Percentile(frames, 0.95));
    out.Add(prefix + "submit_ms", Bench::Median(submits));
    out.Add(prefix + "draws", stats.drawCalls);
    out.Add(prefix + "triangles", stats.triangles);
    out.Add(prefix + "particles", stats.particles);
}
} // namespace

VL_BENCH_NAMED(level_render_frames, "level-render-frames",
               "Helper of the level-render bench: frame figures in this process")
{
    Level level;
    if (!Open(level))
        return 1;
    Measure(level, out, "");
    return 0;
}

VL_BENCH_NAMED(level_render, "level-render",
               "A full level (props, 30 characters, lasers, particles, interface) at 540x960, "
               "all cores and LP_NUM_THREADS=2")
{
    {
        Level level;
        if (!Open(level))
            return 1;
        Measure(level, out, "");
    }
    const std::map<std::string, double> two =
        Bench::ChildFigures("level-render-frames", {"LP_NUM_THREADS=2"});
    if (two.count("median_ms") == 0)
    {
        std::fprintf(stderr, "level-render bench: the two-thread run failed\n");
        return 1;
    }
    for (const char* key : {"median_ms", "p95_ms", "submit_ms", "draws", "triangles", "particles"})
        out.Add(std::string("lp2_") + key, two.at(key));
    return 0;
}
