#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class ApplicationSwitches;
class RenderSystem;
} // namespace Engine

namespace DefaultNamespace
{

// Puts the engine at the quality level authored for the phone build
// ("Low", "Medium", "High": indices into the renderer's levels).
class QualitySettingsSetter final : public Engine::Component
{
    VL_COMPONENT(QualitySettingsSetter)

public:
    int androidQualityLevel = 1;
    // Kept for the other phone build; nothing on this platform reads it.
    int iOSQualityLevel = 1;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::ApplicationSwitches> switches;
    std::shared_ptr<Engine::RenderSystem> render;
};

// Sets `level` and logs it with its name; an index the renderer does not
// have is reported and refused.
void ApplyQualityLevel(Engine::ApplicationSwitches& switches, Engine::RenderSystem* render, int level);

} // namespace DefaultNamespace
