#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/scene/GameObject.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

// The bonus amount earned by the fever, shown over the level while its
// coins fly in; before the level-won screen it moves to the screen's middle.
class BonusEarnScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(BonusEarnScreenController)

public:
    Engine::Ref<Engine::GameObject> bonusCurrency;
    Engine::Ref<Engine::GameObject> bonusTargetPosition;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Resolves when the amount stands in the middle; at once when the
    // screen is not shown or has nothing to move.
    Engine::Promise<> AnimateCurrencyToMiddle();

private:
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
