/*
 * Hands a container its own copy of the movement settings, together with the controller that
 * receives them by injection.
 */
#include "library/Joystick/JoystickPlayerInstaller.h"

#include "library/Joystick/JoystickPlayerController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace LibraryOrlix::Joystick
{

void JoystickPlayerInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "joystickPlayerSettings", joystickPlayerSettings);
}

void JoystickPlayerInstaller::InstallBindings(Engine::Container& container)
{
    container.BindInstance(std::make_shared<JoystickPlayerSettings>(joystickPlayerSettings));
    // NonLazy because the controller does its work from its own physics tick: nothing has to ask
    // for it first.
    container.Bind<JoystickPlayerController>().FromNewComponentOnNewObject().AsSingle().NonLazy();
}

} // namespace LibraryOrlix::Joystick

VL_REGISTER_INSTALLER(LibraryOrlix::Joystick::JoystickPlayerInstaller);
