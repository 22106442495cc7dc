#pragma once

#include <glm/vec2.hpp>

namespace LibraryOrlix::FloatingJoystick
{

// What the game reads of an on-screen joystick: the direction on the screen
// (right +x, up +y) and the deflection, 0 to 1.
class IJoystickController
{
public:
    virtual ~IJoystickController() = default;
    virtual glm::vec2 Direction() const = 0;
    virtual float Magnitude() const = 0;
};

} // namespace LibraryOrlix::FloatingJoystick
