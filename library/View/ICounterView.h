#pragma once

namespace LibraryOrlix::View
{

// A number display that can be set without counting (the wallet is
// re-synchronised this way after a purchase).
class ICounterView
{
public:
    virtual ~ICounterView() = default;
    // Shows `value` at once: no counting animation.
    virtual void SetAmount(int value) = 0;
};

} // namespace LibraryOrlix::View
