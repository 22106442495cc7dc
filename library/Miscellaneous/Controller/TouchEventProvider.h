#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/PointerHandlers.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

// Turns a press on its interface element into a plain event (the settings
// toggles react on the press, not on the click).
class TouchEventProvider final : public Engine::Component, public Engine::IPointerDownHandler
{
    VL_COMPONENT(TouchEventProvider)

public:
    Engine::Event<> PointerDown;

    void OnPointerDown(Engine::PointerEventData& data) override;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
