#pragma once

#include "library/Miscellaneous/View/AbstractResponsiveButton.h"

namespace DefaultNamespace
{

// The game's menu buttons: the punch and the light tap of every button,
// with no haptic pattern of their own.
class ResponsiveButton final : public LibraryOrlix::Miscellaneous::View::AbstractResponsiveButton
{
    VL_COMPONENT(ResponsiveButton)
public:
    int FeedbackId() const override { return -1; }
};

} // namespace DefaultNamespace
