/*
 * Injects the bonus amount display and hands it to flying coins as their receiver, while the coins
 * aim at this component's own transform.
 */
#include "game/Currency/BonusCoinTarget.h"

#include "game/Currency/BonusCurrencyView.h"

#include "engine/container/Container.h"
#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace::Assets::Game::Scripts
{

VL_REGISTER_COMPONENT(BonusCoinTarget);

void BonusCoinTarget::Inject(Engine::Injection& injection)
{
    injection.Get(bonusCurrencyView);
}

LibraryOrlix::Currency::ICurrencyReceivable* BonusCoinTarget::CurrencyReceiver()
{
    return bonusCurrencyView.Get();
}

} // namespace DefaultNamespace::Assets::Game::Scripts
