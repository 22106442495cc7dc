/*
 * Combines the wanted scale, the pause bits and the ceiling into one value for the engine clock.
 * Each setter changes its own field and then calls Apply, so no input overwrites another.
 */
#include "game/Session/TimeScaleController.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

TimeScaleController::TimeScaleController(std::shared_ptr<Engine::Time> time) : mTime(std::move(time))
{
    // Adopt whatever the clock runs at, so binding the owner late changes nothing.
    if (mTime)
        mScale = mTime->TimeScale();
}

void TimeScaleController::SetScale(float scale)
{
    // A scale of no number would stop every clock for good.
    mScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
    Apply();
}

void TimeScaleController::Hold(EPauseReason reason)
{
    mHolds |= static_cast<std::uint8_t>(reason);
    Apply();
}

void TimeScaleController::Release(EPauseReason reason)
{
    // Clears one bit only: with Focus and QuitDialog held the mask is 3, and releasing Focus
    // leaves 2, still paused.
    mHolds &= static_cast<std::uint8_t>(~static_cast<std::uint8_t>(reason));
    Apply();
}

bool TimeScaleController::IsHeld(EPauseReason reason) const
{
    return (mHolds & static_cast<std::uint8_t>(reason)) != 0;
}

void TimeScaleController::SetCeiling(float ceiling)
{
    // Bad or negative input becomes 0, a real ceiling that freezes the clock; only ClearCeiling
    // stores the negative "none".
    mCeiling = std::isfinite(ceiling) && ceiling > 0.0f ? ceiling : 0.0f;
    Apply();
}

void TimeScaleController::ClearCeiling()
{
    mCeiling = -1.0f;
    Apply();
}

float TimeScaleController::EffectiveScale() const
{
    if (IsPaused())
        return 0.0f;
    return HasCeiling() ? std::min(mScale, mCeiling) : mScale;
}

void TimeScaleController::Apply()
{
    if (mTime)
        mTime->SetTimeScale(EffectiveScale());
}

} // namespace DefaultNamespace
