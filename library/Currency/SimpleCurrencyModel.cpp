/*
 * Takes its stamp from the target's receiver once, at construction; with no receiver the stamp
 * stays 0.
 */
#include "library/Currency/SimpleCurrencyModel.h"

#include "library/Currency/ICoinTarget.h"
#include "library/Currency/ICurrencyReceivable.h"

namespace LibraryOrlix::Currency
{

SimpleCurrencyModel::SimpleCurrencyModel(int value, ICoinTarget& coinTarget) : value(value)
{
    if (ICurrencyReceivable* receiver = coinTarget.CurrencyReceiver())
        currencyCreationStamp = receiver->CurrencyCreationStamp();
}

} // namespace LibraryOrlix::Currency
