#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::FloatingJoystick::Controller
{

struct FloatingJoystickSettings
{
    // Full speed at this many "pixels" of swipe — divided by the screen's
    // dots per inch, so it shrinks on dense screens (12.5 px at 160 dpi).
    float maxSpeedSwipeLength = 2000.0f;
    // How fast the start point chases a finger that pulls past full speed.
    float followTouchSpeed = 50000.0f;

    float MaxSpeedSwipeLength() const { return maxSpeedSwipeLength; }
    float FollowTouchSpeed() const { return followTouchSpeed; }

    void Reflect(Engine::FieldVisitor& visitor)
    {
        Engine::Field(visitor, "maxSpeedSwipeLength", maxSpeedSwipeLength);
        Engine::Field(visitor, "followTouchSpeed", followTouchSpeed);
    }
};

} // namespace LibraryOrlix::FloatingJoystick::Controller
