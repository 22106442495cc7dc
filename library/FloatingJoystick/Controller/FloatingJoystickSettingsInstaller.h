#pragma once

#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace LibraryOrlix::FloatingJoystick::Controller
{

// Settings asset of the studio floating stick: binds the stick (a new
// component on a new object, single) and the settings.
class FloatingJoystickSettingsInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(FloatingJoystickSettingsInstaller);

    FloatingJoystickSettings floatingJoystickSettings;

    void Reflect(Engine::FieldVisitor& visitor) override
    {
        Engine::Field(visitor, "floatingJoystickSettings", floatingJoystickSettings);
    }
    void InstallBindings(Engine::Container& container) override;
};

} // namespace LibraryOrlix::FloatingJoystick::Controller
