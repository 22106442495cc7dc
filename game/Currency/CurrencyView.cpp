/*
 * Gives the wallet display its feedback id; BonusCurrencyView inherits it, and the level-won
 * counter returns the same one.
 */
#include "game/Currency/CurrencyView.h"

#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CurrencyView);

int CurrencyView::FeedbackId() const
{
    return LibraryOrlix::Miscellaneous::Controller::FeedbackTypes::CurrencyCount;
}

} // namespace DefaultNamespace
