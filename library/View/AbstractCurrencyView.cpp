#include "library/View/AbstractCurrencyView.h"

#include "library/Currency/ICurrency.h"

#include <algorithm>
#include <limits>

namespace LibraryOrlix::View
{

void AbstractCurrencyView::SetAmount(int value)
{
    AbstractCurrencyCounterView::SetAmount(value);
    currencyCreationStamp += 1;
}

void AbstractCurrencyView::Receive(const Currency::ICurrency& currency)
{
    if (currency.CurrencyCreationStamp() < currencyCreationStamp)
        return;
    // Saturating: a wallet near the top of the int range must not wrap to a
    // large negative number.
    const long long sum = static_cast<long long>(targetAmount) + currency.Value();
    targetAmount = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace LibraryOrlix::View
