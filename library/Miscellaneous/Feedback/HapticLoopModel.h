/*
 * Holds the settings of a repeating haptic pulse and the name table that goes with its enum type.
 * HapticLoopController reads the fields directly on each update, and Reflect exposes the same
 * three under fixed names.
 */
#pragma once

#include "engine/haptics/EHapticKind.h"
#include "engine/scene/FieldVisitor.h"

template <>
struct Engine::EnumTraits<Engine::EHapticKind>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Selection",   "Success",      "Warning",     "Failure",
                                            "LightImpact", "MediumImpact", "HeavyImpact", "None"};
        // The count must match the array above; a larger one would reach past its end.
        return {names, 8};
    }
};

namespace LibraryOrlix::Miscellaneous::Feedback
{

// A pulse repeated at an interval, in game or real time.
struct HapticLoopModel
{
    Engine::EHapticKind hapticType = Engine::EHapticKind::LightImpact;
    // At 0 or below, the controller's test passes on every update, giving a pulse per frame.
    float interval = 0.3f;
    bool scaledTime = true;

    Engine::EHapticKind HapticType() const { return hapticType; }
    float Interval() const { return interval; }
    bool ScaledTime() const { return scaledTime; }

    void Reflect(Engine::FieldVisitor& visitor)
    {
        Engine::Field(visitor, "hapticType", hapticType);
        Engine::Field(visitor, "interval", interval);
        Engine::Field(visitor, "scaledTime", scaledTime);
    }
};

} // namespace LibraryOrlix::Miscellaneous::Feedback
