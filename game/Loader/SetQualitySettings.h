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

// Applies an authored quality level when the override is on, outside
// development hosts (which keep what the developer chose).
class SetQualitySettings final : public Engine::Component
{
    VL_COMPONENT(SetQualitySettings)

public:
    bool overrideQualityLevel = false;
    int qualityLevel = 1;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::ApplicationSwitches> switches;
    std::shared_ptr<Engine::RenderSystem> render;
};

} // namespace DefaultNamespace
