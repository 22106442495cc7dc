#include "game/Currency/BonusCurrencyView.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BonusCurrencyView);

} // namespace DefaultNamespace
