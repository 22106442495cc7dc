#pragma once

#include <chrono>

namespace Engine
{

// Holds a target frame rate when vertical sync is off: sleeps away what is
// left of the frame's budget, then spins the last fraction of a millisecond
// for an even cadence. A target of 0 or less means unlimited.
class FrameLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    void SetTargetFrameRate(int framesPerSecond) { mTarget = framesPerSecond; }
    int TargetFrameRate() const { return mTarget; }

    // Waits until the current frame's budget is spent and returns the real
    // duration of the frame that just ended, in seconds.
    float EndFrame();
    void Reset() { mFrameStart = Clock::now(); }

private:
    int mTarget = 0;
    Clock::time_point mFrameStart = Clock::now();
};

} // namespace Engine
