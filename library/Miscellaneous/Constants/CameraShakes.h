#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Miscellaneous::Constants
{

// The named camera shake presets, requested with haptic pulses.
enum class CameraShakes
{
    ShortLight = 0,
    Light = 1,
    Medium = 2,
};

} // namespace LibraryOrlix::Miscellaneous::Constants

template <>
struct Engine::EnumTraits<LibraryOrlix::Miscellaneous::Constants::CameraShakes>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"ShortLight", "Light", "Medium"};
        return {names, 3};
    }
};
