#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class Injection;
class SignalBus;
} // namespace Engine

namespace DefaultNamespace
{
class CurrencyEarnView;
class DataModel;
} // namespace DefaultNamespace

namespace DefaultNamespace::Game::Scripts
{

class GemController;

// Turns collected gems and rewards into currency. A gem is one unit: the
// balance is credited at once, and a coin flies from where the gem was to
// the wallet, which counts it when it lands. A single service of the main
// context, so gems of every loaded level credit the same wallet.
class CurrencyController
{
public:
    VL_TYPE_NAME(CurrencyController);

    void Inject(Engine::Injection& injection);

    // Credits one unit for `gem`, flies its coin from the gem's place and
    // tells the bus (CurrencyAwardedSignal, Amount 1).
    void AwardCurrencyForGem(const GemController& gem);
    // Credits `amount` gems that never reached the player (a burst cut short
    // by its level going away) in one go: the balance, saved at once, and
    // one CurrencyAwardedSignal carrying the amount. No coin flies: the
    // screen they came from is leaving. Nothing for 0 or less.
    void AwardCurrencyForGems(int amount);
    // Adds `amount` to the balance (negative takes currency away) and saves
    // it at once: rewards and purchases must survive a crash right after.
    void AddCurrency(int amount);

private:
    Engine::Ref<CurrencyEarnView> currencyEarnView;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::Ref<DataModel> dataModel;
};

} // namespace DefaultNamespace::Game::Scripts
