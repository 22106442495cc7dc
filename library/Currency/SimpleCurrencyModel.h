#pragma once

#include "library/Currency/ICurrency.h"

namespace LibraryOrlix::Currency
{

class ICoinTarget;

// Coins delivered without flying (no camera to place them on screen): the
// value, stamped with the target's receiver as it is now.
class SimpleCurrencyModel final : public ICurrency
{
public:
    SimpleCurrencyModel(int value, ICoinTarget& coinTarget);

    int Value() const override { return value; }
    int CurrencyCreationStamp() const override { return currencyCreationStamp; }

private:
    int value = 0;
    int currencyCreationStamp = 0;
};

} // namespace LibraryOrlix::Currency
