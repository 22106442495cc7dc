/*
 * Applies an authored quality level on waking through ApplyQualityLevel, which refuses an index
 * out of range.
 */
#include "game/Loader/SetQualitySettings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/host/Platform.h"
#include "game/Loader/QualitySettingsSetter.h"

namespace DefaultNamespace
{

void SetQualitySettings::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "overrideQualityLevel", overrideQualityLevel);
    Engine::Field(visitor, "qualityLevel", qualityLevel);
}

void SetQualitySettings::Inject(Engine::Injection& injection)
{
    injection.Optional(switches);
    injection.Optional(render);
}

void SetQualitySettings::Awake()
{
    // All three conditions must hold; otherwise the current level stays untouched. The renderer
    // may be null, as it only names the level in the log.
    if (overrideQualityLevel && !Engine::Platform::IsDevelopmentHost() && switches)
        ApplyQualityLevel(*switches, render.get(), qualityLevel);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::SetQualitySettings);
