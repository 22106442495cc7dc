/*
 * Adds a multiplier label to the inherited reward button and gives it the coin-fly view found in
 * the container.
 */
#include "game/Currency/CurrencyRvButton.h"

#include "game/Currency/CurrencyEarnView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

namespace DefaultNamespace
{

void CurrencyRvButton::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractCurrencyRvButton::Reflect(visitor);
    Engine::Field(visitor, "multiplier", multiplier);
}

void CurrencyRvButton::Inject(Engine::Injection& injection)
{
    AbstractCurrencyRvButton::Inject(injection);
    Engine::Ref<CurrencyEarnView> view;
    injection.Optional(view);
    // Without a view in the container, the inherited reference keeps its value.
    if (view)
        currencyEarnView = view;
}

void CurrencyRvButton::SetMultiplier(int value)
{
    // A value of 3 reads "x3"; without a label the call does nothing.
    if (multiplier)
        multiplier->SetText(fmt::format(fmt::runtime(cMultiplierFormat), value));
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::CurrencyRvButton);
