/*
 * Supplies the inherited coin-fly with the coin prefab from the settings and with its default
 * target.
 */
#include "game/Currency/CurrencyEarnView.h"

#include "game/Currency/DefaultCoinTarget.h"
#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CurrencyEarnView);

void CurrencyEarnView::Inject(Engine::Injection& injection)
{
    AbstractCurrencyEarnView::Inject(injection);
    injection.Get(settings);
    // The container is asked for the concrete type, and the result is then stored in the inherited
    // member.
    Engine::Ref<DefaultCoinTarget> target;
    injection.Optional(target);
    defaultCoinTarget = target;
}

Engine::GameObject* CurrencyEarnView::CoinPrefab()
{
    return settings ? settings->currencyUiPrefab.Get() : nullptr;
}

} // namespace DefaultNamespace
