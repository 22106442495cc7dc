/*
 * Injects the wallet display and hands it out as the receiver that counts coins flying to this
 * component's own transform.
 */
#include "game/Currency/DefaultCoinTarget.h"

#include "game/Currency/CurrencyView.h"

#include "engine/container/Container.h"
#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(DefaultCoinTarget);

void DefaultCoinTarget::Inject(Engine::Injection& injection)
{
    injection.Get(currencyView);
}

LibraryOrlix::Currency::ICurrencyReceivable* DefaultCoinTarget::CurrencyReceiver()
{
    return currencyView.Get();
}

} // namespace DefaultNamespace
