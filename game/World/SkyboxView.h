#pragma once

#include "game/World/WorldStylingModel.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class MeshRenderer;
class RenderSystem;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{
struct Settings;
}

namespace DefaultNamespace::Game::Scripts
{

// The world around the levels (main scene): sky, skyline, water and an
// optional backdrop quad, in the current world's style, following the
// camera along the level's forward axis. Each renderer is given its own
// material copy on first styling, so the asset files stay as authored.
// The horizon, the fog and the skyline's tint follow the sky colour, so far
// geometry fades into the sky and the skyline reads as distant land.
class SkyboxView final : public Engine::Component
{
    VL_COMPONENT(SkyboxView)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::GameObject* Target() const { return target.Get(); }
    void SetTarget(Engine::GameObject* value)
    {
        target = value ? value->GetRef() : Engine::Ref<Engine::GameObject>();
    }

    // At once, or blending colours and rims over worldTransitionDuration
    // (the skyline switches at once either way).
    void Apply(const World::WorldStylingModel& model, bool instantly);

    Engine::Ref<Engine::MeshRenderer> sky;
    Engine::Ref<Engine::MeshRenderer> skyline;
    Engine::Ref<Engine::MeshRenderer> water;
    Engine::Ref<Engine::MeshRenderer> quad;

protected:
    void LateUpdate() override;

private:
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::RenderSystem> render;
    Engine::Ref<Engine::GameObject> target;
};

} // namespace DefaultNamespace::Game::Scripts
