#pragma once

#include "engine/scene/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace::Assets::Game::Scripts::Player
{

// Tuning of the bonus fever sequence; nested in Settings. The maths that
// turns a run's points into a fever and a fever into a countdown lives here
// too, so every reader of the tuning gets the same guarded answers: no
// division here may hand NaN or infinity to the bar or the countdown.
struct FeverSettings
{
    // Automatic punches never come closer than this, whatever is authored:
    // an interval of 0 would punch (and burst gems) every frame.
    static constexpr float cMinimumAutomaticInterval = 0.05f;

    // Sequence length at full fever, seconds.
    float FeverMaxDuration = 5.0f;
    // Shortest time between tapped punches, and the delay from swing to hit.
    float FeverPunchIntervalMin = 0.12f;
    // Time between automatic punches.
    float FeverPunchIntervalMax = 0.5f;
    int CurrencyPerPunch = 1;

    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "FeverMaxDuration", FeverMaxDuration);
        Engine::Field(v, "FeverPunchIntervalMin", FeverPunchIntervalMin);
        Engine::Field(v, "FeverPunchIntervalMax", FeverPunchIntervalMax);
        Engine::Field(v, "CurrencyPerPunch", CurrencyPerPunch);
    }

    // The points of a run over those of a perfect run, 0..1. A level with no
    // maximum (unset, -1, or authored as 0) has no fever at all: 0, never a
    // full bar from a division by zero.
    static float FeverValue(int totalPointsAttained, int maximumAttainablePoints)
    {
        if (maximumAttainablePoints <= 0)
            return 0.0f;
        const double value = static_cast<double>(totalPointsAttained) / maximumAttainablePoints;
        return static_cast<float>(std::clamp(value, 0.0, 1.0));
    }

    // Seconds of sequence for a fever; 0 for no fever.
    float DurationFor(float fever) const
    {
        const float duration = fever * FeverMaxDuration;
        return std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    }

    // The fever left after `elapsed` of `duration` seconds: it drains
    // linearly from `startFever` to 0. A sequence of no length has drained.
    static float FeverAt(float startFever, float duration, float elapsed)
    {
        if (!(duration > 0.0f) || !std::isfinite(duration) || !std::isfinite(startFever))
            return 0.0f;
        const float t = std::clamp(std::max(0.0f, duration - elapsed) / duration, 0.0f, 1.0f);
        return startFever * t;
    }

    float AutomaticPunchInterval() const
    {
        return std::isfinite(FeverPunchIntervalMax)
                   ? std::max(FeverPunchIntervalMax, cMinimumAutomaticInterval)
                   : cMinimumAutomaticInterval;
    }
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Player
