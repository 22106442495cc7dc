#pragma once

#include "library/Joystick/JoystickPlayerMovementTypes.h"
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Joystick
{

// Tuning of the stick-driven movement.
struct JoystickPlayerSettings
{
    // Degrees per second; at full deflection this times the multiplier.
    float playerRotationSpeed = 4000.0f;
    float playerRotationSpeedTopVelocityMultiplier = 0.7f;
    // Fraction of full deflection below which the stick turns but does not move.
    float playerSpeedDeadZonePercentage = 0.1f;
    // Ground speed (m/s) over the deflection above the dead zone, 0..1.
    Miscellaneous::Model::ScaledAnimationCurve playerSpeed;
    JoystickPlayerMovementTypes movementType = JoystickPlayerMovementTypes::MoveForwardDirection;

    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace LibraryOrlix::Joystick
