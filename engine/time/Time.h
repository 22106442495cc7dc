#pragma once

#include <cstdint>

namespace Engine
{

// The clocks of one running game. Advanced once per frame by the runtime,
// read by everything else. "Scaled" values follow the global time scale
// (0 pauses the game); "unscaled" ones are real time.
class Time
{
public:
    float DeltaTime() const { return mDeltaTime; }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    // Seconds of game time since start (sum of scaled deltas).
    double GameTime() const { return mGameTime; }
    double UnscaledTime() const { return mUnscaledTime; }
    std::uint64_t FrameCount() const { return mFrameCount; }

    // Length of one physics step in game time. The step rate in real time
    // follows the time scale: at 0.05 a step happens twenty times less often.
    float FixedDeltaTime() const { return mFixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    int MaxStepsPerFrame() const { return mMaxStepsPerFrame; }
    void SetMaxStepsPerFrame(int steps);

    float TimeScale() const { return mTimeScale; }
    // Negative values are refused; 0 pauses.
    void SetTimeScale(float scale);

    // A real frame longer than this is clamped (a breakpoint or a stall must
    // not make the game jump or run hundreds of physics steps).
    float MaximumDeltaTime() const { return mMaximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);

    // Deterministic mode: every frame lasts exactly `seconds` of real time,
    // whatever the wall clock says (tests, replays, headless runs).
    void SetFixedFrameDelta(float seconds) { mFixedFrameDelta = seconds; }
    float FixedFrameDelta() const { return mFixedFrameDelta; }
    bool IsDeterministic() const { return mFixedFrameDelta > 0.0f; }

    // Called by the runtime at the start of a frame with the measured real
    // duration of the last frame. Returns the number of physics steps to run.
    int BeginFrame(float measuredSeconds);

    // Inside the fixed-step loop DeltaTime() reads the step length, as
    // physics-step callbacks expect.
    void EnterFixedStep();
    void LeaveFixedStep();
    bool InFixedStep() const { return mInFixedStep; }

private:
    float mDeltaTime = 0.0f;
    float mFrameDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    double mGameTime = 0.0;
    double mUnscaledTime = 0.0;
    std::uint64_t mFrameCount = 0;
    float mFixedDeltaTime = 0.02f;
    int mMaxStepsPerFrame = 8;
    double mFixedAccumulator = 0.0;
    float mTimeScale = 1.0f;
    float mMaximumDeltaTime = 1.0f / 3.0f;
    float mFixedFrameDelta = 0.0f;
    bool mInFixedStep = false;
};

} // namespace Engine
