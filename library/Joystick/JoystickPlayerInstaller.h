#pragma once

#include "library/Joystick/JoystickPlayerSettings.h"

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace LibraryOrlix::Joystick
{

// The movement settings asset ("Joystick Player Settings Installer"): binds
// a JoystickPlayerController on a new object, made at once, and the settings.
// Each move state installs it into a context of its own, so each gets a
// fresh controller.
class JoystickPlayerInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(JoystickPlayerInstaller);

    JoystickPlayerSettings joystickPlayerSettings;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void InstallBindings(Engine::Container& container) override;
};

} // namespace LibraryOrlix::Joystick
