#pragma once

#include "library/Currency/ICurrencyReceivable.h"
#include "library/View/AbstractCurrencyCounterView.h"

namespace LibraryOrlix::View
{

// A currency counter that coins are delivered to (the wallet). Each jump
// (SetAmount, a re-synchronisation with the stored balance, which already
// holds every coin still in the air) moves the stamp on, so coins made
// before it add nothing when they land.
class AbstractCurrencyView : public AbstractCurrencyCounterView, public Currency::ICurrencyReceivable
{
public:
    void SetAmount(int value) override;

    int CurrencyCreationStamp() const override { return currencyCreationStamp; }
    void Receive(const Currency::ICurrency& currency) override;

protected:
    int currencyCreationStamp = 0;
};

} // namespace LibraryOrlix::View
