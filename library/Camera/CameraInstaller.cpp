/*
 * Binds a copy of the authored camera settings, so later changes to the installer's own member do
 * not reach the bound instance.
 */
#include "library/Camera/CameraInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace LibraryOrlix::Camera
{

void CameraInstaller::InstallBindings(Engine::Container& container)
{
    container.BindInstance(std::make_shared<CameraSettings>(cameraSettings));
}

} // namespace LibraryOrlix::Camera

VL_REGISTER_INSTALLER(LibraryOrlix::Camera::CameraInstaller);
