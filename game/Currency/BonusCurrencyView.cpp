/*
 * Registers the bonus amount display, which adds no behaviour to CurrencyView.
 */
#include "game/Currency/BonusCurrencyView.h"

#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BonusCurrencyView);

} // namespace DefaultNamespace
