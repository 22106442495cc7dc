#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

// Presentation of a bullet icon in the interface: Consume darkens every
// image below it, for a counter that shows shots used up.
class BulletView final : public Engine::Component
{
    VL_COMPONENT(BulletView)

public:
    static constexpr float cConsumeDuration = 0.1f;

    void Inject(Engine::Injection& injection) override;

    void Consume();

private:
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
