#pragma once

#include "library/View/AbstractCurrencyCounterView.h"

namespace DefaultNamespace
{

// The coins-earned number of the level-won screen. Not a receiver: setting
// Amount starts counting from the number shown.
class CurrencyCounterView final : public LibraryOrlix::View::AbstractCurrencyCounterView
{
    VL_COMPONENT(CurrencyCounterView)
public:
    int FeedbackId() const override;
    int Amount() const { return TargetAmount(); }
    // The Amount setter: counts from the shown number up to `value`.
    void CountTo(int value) { SetTargetAmount(value); }
};

} // namespace DefaultNamespace
