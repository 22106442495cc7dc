#pragma once

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine
{

// A control that raises onClick when a press is released over it while it
// is interactable.
class Button final : public Selectable, public IPointerClickHandler
{
    VL_COMPONENT(Button)
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // As a tap would (refused when not interactable).
    void Click();
};

} // namespace Engine
