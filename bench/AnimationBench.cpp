// Figures of the animation stage: 30 rigged characters (18 bones) playing
// the player controller with constant crossfades, each with a kinematic
// ragdoll following its bones, plus 10 characters lying as simulated
// ragdolls whose bones follow their bodies.

#include "bench/BenchRegistry.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RigAssets.h"
#include "engine/rig/RigBuilder.h"
#include "engine/scene/World.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

// Builds 40 characters, runs one frame, drops the last ten as ragdolls, lets everything settle for
// 59 frames and then measures 600. Every frame goes through the frame lambda, so warm-up and
// measurement follow the same order of calls.
VL_BENCH(animation, "30 animated 18-bone characters crossfading plus 10 simulated ragdolls (frame_ms)")
{
    Engine::Log::SetEnabled(false);
    Engine::World world;
    Engine::AnimationSystem animation(world);
    Engine::PhysicsSystem physics(world);
    Engine::Resources resources(world, "assets");
    Engine::RegisterAnimationAssets(resources);
    Engine::RegisterRigAssets(resources);
    std::string error;
    auto rig = std::static_pointer_cast<const Engine::RigDefinition>(
        resources.LoadAsset(Engine::TypeId::Of<Engine::RigDefinition>(), "Characters/Humanoid", error));
    auto controller = std::static_pointer_cast<const Engine::AnimatorController>(resources.LoadAsset(
        Engine::TypeId::Of<Engine::AnimatorController>(), "Animation/Player/Player", error));
    if (!rig || !controller)
    {
        std::fprintf(stderr, "animation bench: %s (run from the repository root)\n", error.c_str());
        return 1;
    }
    Engine::GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

    Engine::RigBuilder builder(rig);
    const auto settings = std::make_shared<const Engine::RagdollSettings>(rig->Ragdoll());
    std::vector<Engine::Animator*> animators;
    std::vector<Engine::Ragdoll*> fallen;
    // Places the characters in rows of eight, 3 units apart: number 30 stands in column 6 of row
    // 3, at (18, 0, 9). Numbers 0 to 29 stay animated and 30 to 39 will fall.
    for (int i = 0; i < 40; ++i)
    {
        Engine::GameObject& character = world.CreateObject("Character");
        character.GetTransform().SetPosition(
            {static_cast<float>(i % 8) * 3.0f, 0.0f, static_cast<float>(i / 8) * 3.0f});
        Engine::RigInstance instance = builder.Build(character, i % 3);
        auto* animator = character.AddComponent<Engine::Animator>(controller);
        // The limbs are listed in the order of the rig's ragdoll bones, and the settings come from
        // the same rig. Keep the two in step when changing either.
        std::vector<Engine::Ref<Engine::GameObject>> limbs;
        for (int bone : rig->RagdollBones())
            limbs.push_back(instance.bones[static_cast<std::size_t>(bone)]);
        auto* ragdoll = character.AddComponent<Engine::Ragdoll>(settings, limbs);
        if (i < 30)
            animators.push_back(animator);
        else
            fallen.push_back(ragdoll);
    }
    Engine::Time& time = world.GetTime();
    time.SetFixedFrameDelta(1.0f / 60.0f);
    // One game frame with two timings. syncMs sums the fixed updates, the animation and the late
    // update, leaving out the physics steps and the ordinary update; animationMs covers Evaluate
    // alone. Warm-up frames pass null for both.
    const auto frame = [&](int index, double* syncMs, double* animationMs)
    {
        // Keep every animator crossfading: speed flips between run and idle,
        // punches in between, each character on its own phase.
        for (std::size_t a = 0; a < animators.size(); ++a)
        {
            // Seven frames lie between neighbours. Character 3 at index 9 has phase (9 + 21) % 40
            // = 30: it is in the idle half and punches. Character 0 at the same index has phase 9
            // and runs.
            const int phase = (index + static_cast<int>(a) * 7) % 40;
            animators[a]->SetFloat("speed", phase < 20 ? 1.0f : 0.0f);
            if (phase == 10 || phase == 30)
                animators[a]->SetTrigger("melee2");
        }
        // The clock decides how many fixed steps this frame holds, so sync adds up over all of
        // them.
        const int steps = time.BeginFrame(1.0f / 60.0f);
        world.RunPendingStarts();
        double sync = 0.0;
        time.EnterFixedStep();
        for (int s = 0; s < steps; ++s)
        {
            physics.PreStep(time.FixedDeltaTime());
            const auto t0 = Clock::now();
            world.DispatchFixedUpdate(); // kinematic limbs take the bones' poses
            sync += MsBetween(t0, Clock::now());
            physics.Step(time.FixedDeltaTime());
            physics.DispatchContacts();
        }
        time.LeaveFixedStep();
        world.DispatchUpdate();
        const auto t1 = Clock::now();
        animation.Evaluate(time.DeltaTime(), time.UnscaledDeltaTime());
        const auto t2 = Clock::now();
        world.DispatchLateUpdate(); // simulated limbs drive their bones
        const auto t3 = Clock::now();
        world.FlushDestroyed();
        if (syncMs)
            *syncMs = sync + MsBetween(t1, t3);
        if (animationMs)
            *animationMs = MsBetween(t1, t2);
    };
    frame(0, nullptr, nullptr); // wakes everything
    for (Engine::Ragdoll* ragdoll : fallen)
    {
        // The animator is switched off first, so it does not pose the bones that the simulated
        // bodies are about to drive.
        ragdoll->Owner().GetComponent<Engine::Animator>()->SetEnabled(false);
        ragdoll->SetSimulated(true);
        ragdoll->AddImpulse({0.0f, 0.0f, 20.0f});
    }
    for (int i = 1; i < 60; ++i)
        frame(i, nullptr, nullptr);
    std::vector<double> frames, animationOnly;
    int blending = 0;
    for (int i = 0; i < 600; ++i)
    {
        double sync = 0.0, anim = 0.0;
        // The index goes on from the 60 frames already run, so the phases continue without a jump.
        frame(60 + i, &sync, &anim);
        frames.push_back(sync);
        animationOnly.push_back(anim);
        // Takes 600 x 30 = 18000 samples; 9000 of them in transition would give a share of 0.5.
        for (const Engine::Animator* animator : animators)
            blending += animator->IsInTransition() ? 1 : 0;
    }
    out.Add("frame_ms", Bench::Median(frames));
    out.Add("frame_p95_ms", Bench::Percentile(frames, 0.95));
    out.Add("animation_only_ms", Bench::Median(animationOnly));
    // How much of the load is crossfades (two clips sampled and blended).
    out.Add("crossfading_share",
            static_cast<double>(blending) / (600.0 * static_cast<double>(animators.size())));
    return 0;
}
