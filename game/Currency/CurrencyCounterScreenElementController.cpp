#include "game/Currency/CurrencyCounterScreenElementController.h"

#include "game/Currency/CurrencyCounterView.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CurrencyCounterScreenElementController);

void CurrencyCounterScreenElementController::Inject(Engine::Injection& injection)
{
    ScreenElementController::Inject(injection);
    injection.Get(currencyCounterView);
}

void CurrencyCounterScreenElementController::SetCounterAmount(int count)
{
    if (CurrencyCounterView* view = currencyCounterView.Get())
        view->SetAmount(count);
}

Engine::Promise<> CurrencyCounterScreenElementController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
        SetCounterAmount(0);
    return ScreenElementController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> CurrencyCounterScreenElementController::OnPostToggle(bool toggle, bool instantly)
{
    CurrencyCounterView* view = currencyCounterView.Get();
    if (!toggle || !view)
        return ScreenElementController::OnPostToggle(toggle, instantly);
    view->CountTo(amount);
    namespace Tools = DefaultNamespace::PromiseTools;
    Engine::Ref<CurrencyCounterView> counter = currencyCounterView;
    Engine::Ref<CurrencyCounterScreenElementController> self(this);
    // A counter that goes away while counting counts as done: the show must
    // not wait for good.
    return Tools::WaitFrame(*this)
        .Then(
            [self, counter]
            {
                CurrencyCounterScreenElementController* element = self.Get();
                if (!element)
                    return Engine::Resolved();
                // Between two steps the flag is clear only inside the tween
                // update, so a clear flag seen here means the counting ended
                // (or a counter that does not tick will never count).
                return Tools::WaitUntil(
                    *element,
                    [counter]
                    {
                        const CurrencyCounterView* c = counter.Get();
                        return !c || (!c->IsAnimating() &&
                                      (c->ShowAmount() >= c->TargetAmount() || !c->IsActiveAndEnabled()));
                    });
            })
        .Then(
            [self, toggle, instantly]
            {
                if (CurrencyCounterScreenElementController* element = self.Get())
                    return element->ScreenElementController::OnPostToggle(toggle, instantly);
                return Engine::Resolved();
            });
}

} // namespace DefaultNamespace
