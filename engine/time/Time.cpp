#include "engine/time/Time.h"

#include "engine/core/Assert.h"

#include <algorithm>

namespace Engine
{

void Time::SetFixedDeltaTime(float seconds)
{
    if (VL_VERIFY(seconds > 0.0f, "Physics step length must be positive, got {}", seconds))
        mFixedDeltaTime = seconds;
}

void Time::SetMaxStepsPerFrame(int steps)
{
    if (VL_VERIFY(steps >= 1, "At least one physics step per frame is needed, got {}", steps))
        mMaxStepsPerFrame = steps;
}

void Time::SetTimeScale(float scale)
{
    if (VL_VERIFY(scale >= 0.0f, "Time scale cannot be negative, got {}", scale))
        mTimeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds)
{
    if (VL_VERIFY(seconds > 0.0f, "Maximum frame delta must be positive, got {}", seconds))
        mMaximumDeltaTime = seconds;
}

int Time::BeginFrame(float measuredSeconds)
{
    const float real = IsDeterministic() ? mFixedFrameDelta : std::max(measuredSeconds, 0.0f);
    mUnscaledDeltaTime = std::min(real, mMaximumDeltaTime);
    mFrameDeltaTime = mUnscaledDeltaTime * mTimeScale;
    mDeltaTime = mFrameDeltaTime;
    mUnscaledTime += mUnscaledDeltaTime;
    mGameTime += mFrameDeltaTime;
    ++mFrameCount;

    // The accumulator is in game time, so the step rate follows the time
    // scale. A tiny tolerance keeps 0.04 s from giving one step plus a
    // rounding remainder instead of two.
    mFixedAccumulator += mFrameDeltaTime;
    int steps = 0;
    const double step = mFixedDeltaTime;
    while (mFixedAccumulator + 1e-7 >= step && steps < mMaxStepsPerFrame)
    {
        mFixedAccumulator -= step;
        ++steps;
    }
    if (steps == mMaxStepsPerFrame)
        mFixedAccumulator = std::min(mFixedAccumulator, step); // drop what cannot be caught up
    mFixedAccumulator = std::max(mFixedAccumulator, 0.0);
    return steps;
}

void Time::EnterFixedStep()
{
    mInFixedStep = true;
    mDeltaTime = mFixedDeltaTime;
}

void Time::LeaveFixedStep()
{
    mInFixedStep = false;
    mDeltaTime = mFrameDeltaTime;
}

} // namespace Engine
