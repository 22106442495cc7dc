#pragma once

#include "game/Currency/CurrencyView.h"

namespace DefaultNamespace
{

// The bonus amount on the bonus-earn screen: a wallet of its own that the
// bonus coins fly to, so it can be told apart in the container.
class BonusCurrencyView final : public CurrencyView
{
    VL_COMPONENT(BonusCurrencyView)
};

} // namespace DefaultNamespace
