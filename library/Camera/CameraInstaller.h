#pragma once

#include "library/Camera/CameraSettings.h"

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace LibraryOrlix::Camera
{

// The camera's settings asset: binds its CameraSettings for injection.
class CameraInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(CameraInstaller);

    CameraSettings cameraSettings;

    void Reflect(Engine::FieldVisitor& visitor) override
    {
        Engine::Field(visitor, "cameraSettings", cameraSettings);
    }
    void InstallBindings(Engine::Container& container) override;
};

} // namespace LibraryOrlix::Camera
