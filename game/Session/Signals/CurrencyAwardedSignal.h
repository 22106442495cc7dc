#pragma once

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// A gem was collected and its currency credited; declared in the main
// context, nobody has to listen.
class CurrencyAwardedSignal
{
public:
    VL_TYPE_NAME(CurrencyAwardedSignal);

    int Amount() const { return mAmount; }
    void SetAmount(int value) { mAmount = value; }

private:
    int mAmount = 0;
};

} // namespace DefaultNamespace
