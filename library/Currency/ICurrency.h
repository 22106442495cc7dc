#pragma once

namespace LibraryOrlix::Currency
{

// A quantity of coins on its way to a receiver. The stamp is the receiver's
// stamp when the coins were made: a receiver re-synchronised since then has
// already counted them.
class ICurrency
{
public:
    virtual ~ICurrency() = default;
    virtual int Value() const = 0;
    virtual int CurrencyCreationStamp() const = 0;
};

} // namespace LibraryOrlix::Currency
