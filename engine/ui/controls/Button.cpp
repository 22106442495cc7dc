/*
 * Raises onClick for pointer clicks and direct Click calls alike, provided the button is active,
 * enabled and interactable.
 */
#include "engine/ui/controls/Button.h"

#include "engine/content/ComponentRegistry.h"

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
