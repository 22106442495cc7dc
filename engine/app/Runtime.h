#pragma once

#include "engine/host/AppEvents.h"
#include "engine/scene/World.h"
#include "engine/time/FrameLimiter.h"

#include <cstdint>

namespace Engine
{

class IAnimationSystem;
class IAudioSystem;
class IHapticsSystem;
class IInputSystem;
class IPhysicsSystem;
class IRenderSystem;
class ISceneSystem;
class ITweenSystem;

// One running game: its world, clocks and application events, and the
// facilities plugged into the frame. RunFrame() is the only place that
// decides the order of a frame (see docs/ARCHITECTURE.md).
class Runtime
{
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& GetWorld() { return mWorld; }
    Time& GetTime() { return mWorld.GetTime(); }
    AppEvents& Events() { return mEvents; }
    FrameLimiter& Limiter() { return mLimiter; }

    // Facilities are owned elsewhere (they usually outlive a frame, not the
    // runtime); null means "not present" and that stage is skipped.
    void SetInput(IInputSystem* input) { mInput = input; }
    void SetScenes(ISceneSystem* scenes) { mScenes = scenes; }
    void SetPhysics(IPhysicsSystem* physics) { mPhysics = physics; }
    void SetAnimation(IAnimationSystem* animation) { mAnimation = animation; }
    void SetTweens(ITweenSystem* tweens) { mTweens = tweens; }
    void SetRender(IRenderSystem* render) { mRender = render; }
    void SetAudio(IAudioSystem* audio) { mAudio = audio; }
    void SetHaptics(IHapticsSystem* haptics) { mHaptics = haptics; }

    // One frame whose real duration was `measuredSeconds` (ignored in the
    // deterministic mode of Time).
    void RunFrame(float measuredSeconds);

    // Runs frames until `frames` have run (0 = until a quit is requested),
    // timing them with the frame limiter (not in the deterministic mode,
    // which runs as fast as it can).
    void Run(std::uint64_t frames = 0);

    // A deterministic run normally goes as fast as it can; a recorded run a
    // person plays (or a replay someone watches) keeps the frame limiter's
    // pace while every frame still lasts the fixed time.
    void SetPaced(bool paced) { mPaced = paced; }

    // Called between stages by tests and tools that need to observe a frame
    // from inside; set to null when done.
    enum class EStage
    {
        FrameStart,
        AfterFixedSteps,
        AfterUpdate,
        AfterLateUpdate,
        FrameEnd,
    };
    using StageHook = void (*)(EStage stage, void* user);
    void SetStageHook(StageHook hook, void* user)
    {
        mHook = hook;
        mHookUser = user;
    }

private:
    void Notify(EStage stage)
    {
        if (mHook)
            mHook(stage, mHookUser);
    }

    World mWorld;
    AppEvents mEvents;
    FrameLimiter mLimiter;
    IInputSystem* mInput = nullptr;
    ISceneSystem* mScenes = nullptr;
    IPhysicsSystem* mPhysics = nullptr;
    IAnimationSystem* mAnimation = nullptr;
    ITweenSystem* mTweens = nullptr;
    IRenderSystem* mRender = nullptr;
    IAudioSystem* mAudio = nullptr;
    IHapticsSystem* mHaptics = nullptr;
    bool mPaced = false;
    StageHook mHook = nullptr;
    void* mHookUser = nullptr;
};

} // namespace Engine
