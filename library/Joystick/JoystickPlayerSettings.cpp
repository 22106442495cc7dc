/*
 * Exposes the movement tuning to a field visitor under fixed string keys; a member can be renamed
 * freely, but a changed key no longer matches data stored under the old one.
 */
#include "library/Joystick/JoystickPlayerSettings.h"

namespace LibraryOrlix::Joystick
{

void JoystickPlayerSettings::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "playerRotationSpeed", playerRotationSpeed);
    Engine::Field(visitor, "playerRotationSpeedTopVelocityMultiplier",
                  playerRotationSpeedTopVelocityMultiplier);
    Engine::Field(visitor, "playerSpeedDeadZonePercentage", playerSpeedDeadZonePercentage);
    Engine::Field(visitor, "playerSpeed", playerSpeed);
    Engine::Field(visitor, "movementType", movementType);
}

} // namespace LibraryOrlix::Joystick
