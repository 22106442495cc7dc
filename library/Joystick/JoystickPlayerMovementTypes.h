#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Joystick
{

// Where the stick's speed goes: along the body's current facing (it curves
// while it turns toward the stick) or straight along the stick.
enum class JoystickPlayerMovementTypes
{
    MoveForwardDirection = 0,
    MoveJoystickDirection = 1,
};

} // namespace LibraryOrlix::Joystick

template <>
struct Engine::EnumTraits<LibraryOrlix::Joystick::JoystickPlayerMovementTypes>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"MoveForwardDirection", "MoveJoystickDirection"};
        return {names, 2};
    }
};
