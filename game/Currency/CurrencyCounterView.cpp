/*
 * Gives the counter its feedback id, the same CurrencyCount that the wallet display returns, so
 * both share one feedback.
 */
#include "game/Currency/CurrencyCounterView.h"

#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CurrencyCounterView);

int CurrencyCounterView::FeedbackId() const
{
    return LibraryOrlix::Miscellaneous::Controller::FeedbackTypes::CurrencyCount;
}

} // namespace DefaultNamespace
