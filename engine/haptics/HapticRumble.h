#pragma once

#include "engine/haptics/EHapticKind.h"

namespace Engine
{

// What a pulse kind becomes on a game controller: the strength of its two
// motors (0..1; the low-frequency one is the heavy, "thud" motor) and how long
// they run. Impacts rise from a faint tick to a full thump; the notification
// kinds are longer and even.
struct HapticRumble
{
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    int durationMs = 0;

    bool IsSilent() const { return durationMs <= 0 || (lowFrequency <= 0.0f && highFrequency <= 0.0f); }
};

HapticRumble RumbleFor(EHapticKind kind);

} // namespace Engine
