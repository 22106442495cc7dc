/*
 * Fills in the default shake presets and lets an asset override them by name.
 */
#include "library/Camera/CameraSettings.h"

namespace LibraryOrlix::Camera
{

CameraSettings::CameraSettings()
{
    shakes[CameraShakes::ShortLight] = {0.2f, 0.2f, 20, 90, true};
    shakes[CameraShakes::Light] = {0.5f, 0.2f, 20, 90, true};
    shakes[CameraShakes::Medium] = {0.5f, 0.4f, 25, 90, true};
}

void CameraSettings::Reflect(Engine::FieldVisitor& visitor)
{
    if (!visitor.BeginRecord("shakes"))
        return;
    const Engine::EnumNames names = Engine::EnumTraits<CameraShakes>::Names();
    // The cast needs the names in enumerator order from 0. A name the constructor gave no preset
    // gains an entry with ShakeModel's defaults.
    for (std::size_t i = 0; i < names.count; ++i)
        Engine::Field(visitor, names.names[i], shakes[static_cast<CameraShakes>(i)]);
    visitor.EndRecord();
}

} // namespace LibraryOrlix::Camera
