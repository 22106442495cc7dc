#pragma once

namespace LibraryOrlix::Currency
{

class ICurrency;

// Something coins are delivered to (a wallet display). Its stamp moves on
// each time it is re-synchronised with the stored balance.
class ICurrencyReceivable
{
public:
    virtual ~ICurrencyReceivable() = default;
    virtual int CurrencyCreationStamp() const = 0;
    virtual void Receive(const ICurrency& currency) = 0;
};

} // namespace LibraryOrlix::Currency
