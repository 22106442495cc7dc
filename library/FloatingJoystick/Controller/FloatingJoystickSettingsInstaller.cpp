/*
 * Offers the floating stick both as its concrete type, which the view injects to get the start
 * point, and as the interface the player movement reads.
 */
#include "library/FloatingJoystick/Controller/FloatingJoystickSettingsInstaller.h"

#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace LibraryOrlix::FloatingJoystick::Controller
{

void FloatingJoystickSettingsInstaller::InstallBindings(Engine::Container& container)
{
    container.Bind<FloatingJoystickController, IJoystickController>()
        .FromNewComponentOnNewObject()
        .AsSingle();
    // The container gets a copy, so a later change to this installer's field does not reach it.
    container.BindInstance(std::make_shared<FloatingJoystickSettings>(floatingJoystickSettings));
}

} // namespace LibraryOrlix::FloatingJoystick::Controller

VL_REGISTER_INSTALLER(LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettingsInstaller);
