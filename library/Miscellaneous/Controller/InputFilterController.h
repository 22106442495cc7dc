#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/canvas/PointerHandlers.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

// Placed on an interface element (the joystick's touch area): reports
// whether the pointer that went down on it is still held. The event system
// captures the pointer at the press, so lifting the finger anywhere — even
// off the element — reaches it.
class InputFilterController final : public Engine::Component,
                                    public Engine::IPointerDownHandler,
                                    public Engine::IPointerUpHandler
{
    VL_COMPONENT(InputFilterController)

public:
    bool IsTouching() const { return isTouching; }
    void SetIsTouching(bool touching) { isTouching = touching; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

protected:
    // A filter switched off with the move screen would otherwise keep
    // counting a press whose release it never hears.
    void OnDisable() override;

private:
    bool isTouching = false;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
