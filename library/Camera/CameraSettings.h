#pragma once

#include "library/Camera/ShakeModel.h"
#include "library/Miscellaneous/Constants/CameraShakes.h"

#include <map>

namespace LibraryOrlix::Camera
{

// The shake presets by name. The asset may override any preset; one it
// leaves out keeps its default.
struct CameraSettings
{
    using CameraShakes = Miscellaneous::Constants::CameraShakes;

    CameraSettings();

    std::map<CameraShakes, ShakeModel> shakes;

    // Authored as "shakes": {"ShortLight": {...}, "Light": {...}, ...}.
    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace LibraryOrlix::Camera
