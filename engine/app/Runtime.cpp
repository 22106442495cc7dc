#include "engine/app/Runtime.h"

#include "engine/app/QuitSignals.h"
#include "engine/host/IAnimationSystem.h"
#include "engine/host/IAudioSystem.h"
#include "engine/host/IHapticsSystem.h"
#include "engine/host/IInputSystem.h"
#include "engine/host/IPhysicsSystem.h"
#include "engine/host/IRenderSystem.h"
#include "engine/host/ISceneSystem.h"
#include "engine/host/ITweenSystem.h"

namespace Engine
{

Runtime::Runtime() = default;

Runtime::~Runtime()
{
    mEvents.RaiseQuitting();
    mWorld.DestroyAllImmediately();
}

void Runtime::RunFrame(float measuredSeconds)
{
    Time& time = mWorld.GetTime();

    // 1. Window and device events: one input state for the whole frame.
    if (mInput)
        mInput->PollEvents();

    // 2. Clocks. The number of physics steps follows scaled time.
    const int steps = time.BeginFrame(measuredSeconds);
    Notify(EStage::FrameStart);

    // 2b. Scene loads and unloads step at the frame boundary: a scene that
    //     activates here starts in this frame's start pass.
    if (mScenes)
        mScenes->Advance();

    // 3. Start of everything enabled since the last frame.
    mWorld.RunPendingStarts();

    // 4. Fixed steps (0..MaxStepsPerFrame). Contacts are collected during the
    //    world step and delivered after it, so handlers may change the world.
    time.EnterFixedStep();
    for (int step = 0; step < steps; ++step)
    {
        const float dt = time.FixedDeltaTime();
        if (mPhysics)
            mPhysics->PreStep(dt);
        mWorld.DispatchFixedUpdate();
        if (mPhysics)
        {
            mPhysics->Step(dt);
            mPhysics->DispatchContacts();
        }
    }
    time.LeaveFixedStep();
    Notify(EStage::AfterFixedSteps);

    // 5. Per-frame game logic.
    mWorld.DispatchUpdate();
    Notify(EStage::AfterUpdate);

    // 6. Routines and delayed calls: frame waits resolve after the updates.
    mWorld.Routines().StepFrame();

    // 7. Tweens: before animation and late updates, so that followers
    //    (camera, pinned bodies) see this frame's tweened values.
    if (mTweens)
        mTweens->Update(time.DeltaTime(), time.UnscaledDeltaTime());

    // 8. Animation, then 9. late updates (which may override the pose).
    if (mAnimation)
        mAnimation->Evaluate(time.DeltaTime(), time.UnscaledDeltaTime());
    mWorld.DispatchLateUpdate();
    Notify(EStage::AfterLateUpdate);

    // 10. End-of-frame routines.
    mWorld.Routines().StepEndOfFrame();

    // 11. The one point where destroyed objects really go away.
    mWorld.FlushDestroyed();

    // 12. Render and 13. audio and haptics see the final state of the frame.
    if (mRender)
        mRender->Render(mWorld);
    if (mAudio)
        mAudio->Update(time.UnscaledDeltaTime());
    if (mHaptics)
        mHaptics->Update(time.UnscaledDeltaTime());
    Notify(EStage::FrameEnd);
}

void Runtime::Run(std::uint64_t frames)
{
    mLimiter.Reset();
    float last = 0.0f;
    for (std::uint64_t frame = 0; frames == 0 || frame < frames; ++frame)
    {
        RunFrame(last);
        if (QuitSignals::TakeRequest())
            mEvents.RequestQuit();
        if (mEvents.IsQuitRequested() || frame + 1 == frames)
            break;
        // A deterministic run does not follow the wall clock: it runs as fast
        // as it can (tests, replays, accelerated benchmarks).
        if (GetTime().IsDeterministic() && !mPaced)
            continue;
        last = mLimiter.EndFrame();
    }
}

} // namespace Engine
