#include "game/Currency/CurrencyController.h"

#include "game/Currency/CurrencyEarnView.h"
#include "game/Levels/GemController.h"
#include "game/Persistence/DataModel.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <limits>

namespace DefaultNamespace::Game::Scripts
{

namespace
{
// The balance comes from the stored progress, which an edited or corrupt
// file may leave at the very end of the range: it stays there instead of
// wrapping round to a debt.
int AddedTo(int balance, int amount)
{
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void CurrencyController::Inject(Engine::Injection& injection)
{
    injection.Optional(currencyEarnView);
    injection.Get(signalBus);
    injection.Get(dataModel);
}

void CurrencyController::AwardCurrencyForGem(const GemController& gem)
{
    // The balance first: the coin only moves the display, and a coin that
    // never lands (its screen unloaded) must not cost the player the gem.
    if (DataModel* model = dataModel.Get())
        model->SetCurrency(AddedTo(model->Currency(), 1));
    if (CurrencyEarnView* view = currencyEarnView.Get())
        view->Play(1, gem.GetTransform().Position());
    CurrencyAwardedSignal signal;
    signal.SetAmount(1);
    if (signalBus)
        signalBus->TryFire(signal);
}

void CurrencyController::AwardCurrencyForGems(int amount)
{
    if (amount <= 0)
        return;
    AddCurrency(amount);
    CurrencyAwardedSignal signal;
    signal.SetAmount(amount);
    if (signalBus)
        signalBus->TryFire(signal);
}

void CurrencyController::AddCurrency(int amount)
{
    DataModel* model = dataModel.Get();
    if (!model)
        return;
    model->SetCurrency(AddedTo(model->Currency(), amount));
    model->Save();
}

} // namespace DefaultNamespace::Game::Scripts
