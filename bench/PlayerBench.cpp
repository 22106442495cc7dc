// The player in the first level, headless on one core, flown by the
// autopilot along the level's "finish" route:
//   player_frame_ms           median per-frame time of the game's own code —
//                             the state machine and states, the movement, the
//                             touch input and stick, the camera, feedback,
//                             the level's triggers — that is the frame minus
//                             Bullet's step (and its transform sync), the
//                             tweens and the animation evaluation (no
//                             rendering: headless),
//   player_frame_p95_ms       the same at the 95th percentile,
//   touch_to_velocity_frames  frames from the frame a touch's move arrives to
//                             the first frame whose end shows the body's
//                             velocity changed, starting from rest,
//   turn_to_velocity_frames   the same for a 90° turn of the stick while
//                             running: the body runs along its facing, and
//                             the facing turns in the physics step, so the
//                             new direction shows a step later.
#include "bench/BenchRegistry.h"
#include "bench/TimedStages.h"

#include "game/Autopilot/Autopilot.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/host/IAnimationSystem.h"
#include "engine/host/IPhysicsSystem.h"
#include "engine/host/ITweenSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr float cStep = 1.0f / 60.0f;
constexpr int cWarmUpFrames = 60;
constexpr const char* cLevel = "Scenes/Levels/Level 01";

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

using Bench::TimedAnimation;
using Bench::TimedPhysics;
using Bench::TimedTweens;

struct Level
{
    std::unique_ptr<Engine::Application> app;
    Engine::SceneId scene = 0;
    DefaultNamespace::HumanPlayerController* player = nullptr;
};

bool Open(Level& level, const char* scene = cLevel)
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "player bench: %s (run from the repository root)\n", error.c_str());
        return false;
    }
    Engine::Log::SetEnabled(false);
    Engine::ApplicationSettings settings;
    settings.headless = true;
    level.app = std::make_unique<Engine::Application>(settings);
    level.app->GetRuntime().GetTime().SetFixedFrameDelta(cStep);
    auto load = level.app->Scenes().LoadScene(scene, Engine::ELoadMode::Additive);
    while (!load->IsDone())
        level.app->GetRuntime().RunFrame(cStep);
    if (load->Failed())
    {
        std::fprintf(stderr, "player bench: %s did not load\n", scene);
        return false;
    }
    level.scene = load->Scene();
    // The level starts on its first frame.
    level.app->GetRuntime().RunFrame(cStep);
    level.player = level.app->GetWorld().FindObjectOfType<DefaultNamespace::HumanPlayerController>();
    return level.player != nullptr && level.player->Body() != nullptr;
}

struct FrameTimer
{
    Clock::time_point start;
    double frameMs = 0.0;
    static void Hook(Engine::Runtime::EStage stage, void* user)
    {
        auto* self = static_cast<FrameTimer*>(user);
        if (stage == Engine::Runtime::EStage::FrameStart)
            self->start = Clock::now();
        else if (stage == Engine::Runtime::EStage::AfterLateUpdate)
            self->frameMs = Ms(Clock::now() - self->start);
    }
};

bool PlayerFrames(std::vector<double>& samples, const char* scene = cLevel)
{
    Level level;
    if (!Open(level, scene))
        return false;
    Engine::Application& app = *level.app;
    Engine::Runtime& runtime = app.GetRuntime();
    TimedPhysics physics(app.Physics());
    TimedTweens tweens(app.Tweens());
    TimedAnimation animation(app.Animation());
    runtime.SetPhysics(&physics);
    runtime.SetTweens(&tweens);
    runtime.SetAnimation(&animation);
    FrameTimer timer;
    runtime.SetStageHook(&FrameTimer::Hook, &timer);

    std::string error;
    std::unique_ptr<DefaultNamespace::Autopilot> pilot = DefaultNamespace::Autopilot::Create(
        app.GetWorld(), *app.Scenes().ContextOf(level.scene)->Bus(), "finish", error);
    if (!pilot)
    {
        std::fprintf(stderr, "player bench: %s\n", error.c_str());
        return false;
    }
    DefaultNamespace::Autopilot* flying = pilot.get();
    app.Input()->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    for (int frame = 0; !flying->IsDone(); ++frame)
    {
        physics.engineMs = tweens.engineMs = animation.engineMs = 0.0;
        runtime.RunFrame(cStep);
        if (frame >= cWarmUpFrames)
            samples.push_back(timer.frameMs - physics.engineMs - tweens.engineMs - animation.engineMs);
    }
    app.Input()->SetFeed({});
    runtime.SetStageHook(nullptr, nullptr);
    runtime.SetPhysics(&app.Physics());
    runtime.SetTweens(&app.Tweens());
    runtime.SetAnimation(&app.Animation());
    if (flying->GetReport().result != DefaultNamespace::Autopilot::EResult::Won)
    {
        std::fprintf(stderr, "player bench: the route ended \"%s\", not won\n",
                     DefaultNamespace::Autopilot::ResultName(flying->GetReport().result));
        return false;
    }
    return true;
}

glm::vec2 Flat(const glm::vec3& v)
{
    return {v.x, v.z};
}

// Frames after the move until the body's horizontal velocity shows it;
// -1 when it never does.
int FramesToVelocityChange(Level& level, const std::function<void(Engine::InputState&)>& move,
                           const std::function<bool(glm::vec2 before, glm::vec2 now)>& changed)
{
    Engine::Runtime& runtime = level.app->GetRuntime();
    const glm::vec2 before = Flat(level.player->Body()->Velocity());
    bool fed = false;
    level.app->Input()->SetFeed(
        [&](Engine::InputState& state)
        {
            if (!fed)
                move(state);
            fed = true;
        });
    runtime.RunFrame(cStep); // the frame the move arrives in
    level.app->Input()->SetFeed({});
    for (int frames = 0; frames <= 30; ++frames)
    {
        if (changed(before, Flat(level.player->Body()->Velocity())))
            return frames;
        runtime.RunFrame(cStep);
    }
    return -1;
}

struct Latency
{
    int fromRest = -1;
    int onTurn = -1;
};

Latency TouchToVelocityFrames()
{
    Latency latency;
    Level level;
    if (!Open(level))
        return latency;
    Engine::Runtime& runtime = level.app->GetRuntime();
    const std::int64_t finger = 3;
    const glm::vec2 down(270.0f, 240.0f);
    level.app->Input()->SetFeed([&](Engine::InputState& state) { state.PointerDown(finger, down); });
    for (int i = 0; i < 3; ++i) // the press reaches the stick's filter
        runtime.RunFrame(cStep);
    level.app->Input()->SetFeed({});
    latency.fromRest = FramesToVelocityChange(
        level, [&](Engine::InputState& state) { state.PointerMove(finger, down + glm::vec2(0.0f, 70.0f)); },
        [](glm::vec2 before, glm::vec2 now) { return glm::length(now - before) > 0.05f; });
    for (int i = 0; i < 40; ++i) // up to speed along +z
        runtime.RunFrame(cStep);
    latency.onTurn = FramesToVelocityChange(
        level, [&](Engine::InputState& state) { state.PointerMove(finger, down + glm::vec2(70.0f, 0.0f)); },
        [](glm::vec2 before, glm::vec2 now)
        {
            const float lb = glm::length(before), ln = glm::length(now);
            return lb > 0.1f && ln > 0.1f && glm::dot(before / lb, now / ln) < std::cos(glm::radians(5.0f));
        });
    return latency;
}

void PinToOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpu = sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

} // namespace

VL_BENCH(player, "The player in Level 01 under the autopilot: game code per frame, touch-to-velocity latency")
{
    PinToOneCore();
    std::vector<double> samples;
    if (!PlayerFrames(samples) || samples.empty())
        return 1;
    out.Add("player_frame_ms", Bench::Median(samples));
    out.Add("player_frame_p95_ms", Bench::Percentile(samples, 0.95));
    const Latency latency = TouchToVelocityFrames();
    if (latency.fromRest < 0 || latency.onTurn < 0)
    {
        std::fprintf(stderr, "player bench: the body never answered the touch\n");
        return 1;
    }
    out.Add("touch_to_velocity_frames", latency.fromRest);
    out.Add("turn_to_velocity_frames", latency.onTurn);
    return 0;
}

// The traversal level (every obstacle kind: vault, slide, ladder, beam,
// ledge, swing, zipline) under its autopilot route, measured as above:
//   traversal_frame_ms, traversal_frame_p95_ms.
VL_BENCH(traversal, "The traversal level (Level 04) under the autopilot: game code per frame")
{
    PinToOneCore();
    std::vector<double> samples;
    if (!PlayerFrames(samples, "Scenes/Levels/Level 04") || samples.empty())
        return 1;
    out.Add("traversal_frame_ms", Bench::Median(samples));
    out.Add("traversal_frame_p95_ms", Bench::Percentile(samples, 0.95));
    return 0;
}
