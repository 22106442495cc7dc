#pragma once

#include "library/View/AbstractCurrencyView.h"

namespace DefaultNamespace
{

// The wallet display: counts up as flying coins land; re-synchronised with
// the stored balance by SetAmount at start-up and after every purchase.
class CurrencyView : public LibraryOrlix::View::AbstractCurrencyView
{
    VL_COMPONENT(CurrencyView)
public:
    int FeedbackId() const override;
};

} // namespace DefaultNamespace
