/*
 * Places the bonus amount on its screen and moves it. Injection stores the authored position, each
 * showing puts the amount back there at 0, and AnimateCurrencyToMiddle tweens it to the target.
 * The reset and the animation share one tween handle, so starting either ends a move still under
 * way. The game flow waits on the returned promise, so every path has to resolve it.
 */
#include "game/Screens/BonusEarnScreenController.h"

#include "game/Currency/BonusCurrencyView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/RectTransform.h"

namespace DefaultNamespace
{

void BonusEarnScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "bonusCurrencyView", bonusCurrencyView);
    Engine::Field(visitor, "bonusTargetPosition", bonusTargetPosition);
}

void BonusEarnScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Optional(tweens);
    // Has to come before the first move, or a shifted place would be stored as the default.
    Initialize();
}

Engine::RectTransform* BonusEarnScreenController::AmountRect() const
{
    BonusCurrencyView* view = bonusCurrencyView.Get();
    // Null without a view or without a rect on its object; the callers test for it.
    return view ? view->Owner().GetComponent<Engine::RectTransform>() : nullptr;
}

void BonusEarnScreenController::Initialize()
{
    if (Engine::RectTransform* rect = AmountRect())
    {
        defaultPosition = rect->AnchoredPosition3D();
        // Tells a position never read from one authored at zero; until it is set, the reset leaves
        // the amount where it is.
        hasDefaultPosition = true;
    }
}

Engine::Promise<> BonusEarnScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        // Done before the base class begins the showing, so the last bonus is not seen. Hiding
        // leaves amount and position alone.
        if (BonusCurrencyView* view = bonusCurrencyView.Get())
            view->SetAmount(0);
        ResetCurrencyToTop();
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

void BonusEarnScreenController::ResetCurrencyToTop()
{
    // A tween still running would go on to overwrite the position set below.
    move.Kill();
    if (Engine::RectTransform* rect = AmountRect(); rect && hasDefaultPosition)
        rect->SetAnchoredPosition(glm::vec2(defaultPosition));
}

Engine::Promise<> BonusEarnScreenController::AnimateCurrencyToMiddle()
{
    Engine::RectTransform* rect = AmountRect();
    Engine::RectTransform* target = bonusTargetPosition.Get();
    // Hidden (a level that ended without the bonus), there is nothing to see
    // move and the flow need not wait for it.
    if (!IsShowing() || !rect || !target || !tweens)
        return Engine::Resolved();
    // Ends an earlier move first, so that whoever waits on its promise is released before the
    // handle is replaced.
    move.Kill();
    Engine::Promise<> done;
    move = Engine::TweenAnchoredPosition(*tweens, *rect, target->AnchoredPosition(), cToMiddleDuration)
               .SetEase(Engine::EEase::OutBack)
               .SetUnscaled()
               // Killed (the screen reset, or gone with its object): the
               // flow waiting on it goes on.
               .OnKill(
                   [done]() mutable
                   {
                       // The only place this promise is resolved; the test keeps it from being
                       // resolved twice.
                       if (done.IsPending())
                           done.Resolve();
                   });
    return done;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::BonusEarnScreenController);
