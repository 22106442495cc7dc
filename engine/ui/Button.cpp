/*
 * Routes pointer clicks and direct Click calls through one check before onClick is invoked,
 * whatever the source.
 */
#include "engine/ui/Button.h"

#include "engine/scenes/ComponentRegistry.h"

namespace Engine
{

VL_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData& /*data*/)
{
    Click();
}

void Button::Click()
{
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

} // namespace Engine
