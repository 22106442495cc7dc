#include "game/Screens/BonusEarnScreenController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

void BonusEarnScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "bonusCurrency", bonusCurrency);
    Engine::Field(visitor, "bonusTargetPosition", bonusTargetPosition);
}

void BonusEarnScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
}

Engine::Promise<> BonusEarnScreenController::AnimateCurrencyToMiddle()
{
    Engine::GameObject* amount = bonusCurrency.Get();
    Engine::GameObject* target = bonusTargetPosition.Get();
    if (!IsShowing() || !amount || !target || !tweens)
        return Engine::Resolved();
    Engine::Promise<> done;
    Engine::TweenPosition(*tweens, amount->GetTransform(), target->GetTransform().Position(), 0.4f)
        .SetEase(Engine::EEase::InOutQuad)
        .SetUnscaled()
        .OnKill(
            [done]() mutable
            {
                if (done.IsPending())
                    done.Resolve();
            });
    return done;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::BonusEarnScreenController);
