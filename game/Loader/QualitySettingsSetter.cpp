/*
 * Switches the engine to an authored quality level as the component wakes. The component supplies
 * the level and two optional services, and ApplyQualityLevel checks the range, logs and makes the
 * change.
 */
#include "game/Loader/QualitySettingsSetter.h"

#include "engine/app/ApplicationSwitches.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/host/Platform.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"

namespace DefaultNamespace
{

void ApplyQualityLevel(Engine::ApplicationSwitches& switches, Engine::RenderSystem* render, int level)
{
    // Valid indices run from 0 to count - 1: with three levels, 2 passes while -1 and 3 are
    // refused.
    if (level < 0 || level >= switches.QualityLevelCount())
    {
        Engine::Log::Error("Quality level {} does not exist ({} levels); the quality stays as it is", level,
                           switches.QualityLevelCount());
        return;
    }
    // The renderer only supplies the name here: without one the brackets stay empty and the level
    // is still set.
    Engine::Log::Info("Setting quality level to: {0} ({1})", level,
                      render ? render->Quality().LevelName(level) : std::string());
    switches.SetQualityLevel(level, true);
}

void QualitySettingsSetter::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "androidQualityLevel", androidQualityLevel);
    Engine::Field(visitor, "iOSQualityLevel", iOSQualityLevel);
}

void QualitySettingsSetter::Inject(Engine::Injection& injection)
{
    injection.Optional(switches);
    injection.Optional(render);
}

void QualitySettingsSetter::Awake()
{
    if (switches)
        ApplyQualityLevel(*switches, render.get(), androidQualityLevel);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::QualitySettingsSetter);
