#pragma once

#include "library/Currency/AbstractCurrencyEarnView.h"

#include <memory>

namespace DefaultNamespace
{

struct Settings;

// The game's coin-fly: its coins are the tuning record's coin image, and
// they fly to the wallet's coin target by default.
class CurrencyEarnView final : public LibraryOrlix::Currency::AbstractCurrencyEarnView
{
    VL_COMPONENT(CurrencyEarnView)
public:
    void Inject(Engine::Injection& injection) override;
    Engine::GameObject* CoinPrefab() override;

private:
    std::shared_ptr<Settings> settings;
};

} // namespace DefaultNamespace
