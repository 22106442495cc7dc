/*
 * Keeps a held flag for one interface element: a press sets it, while a release or being disabled
 * clears it, and InputController reads it to accept device touches.
 */
#include "library/Miscellaneous/Controller/InputFilterController.h"

#include "engine/content/ComponentRegistry.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

VL_REGISTER_COMPONENT(InputFilterController);

void InputFilterController::OnPointerDown(Engine::PointerEventData&)
{
    isTouching = true;
}

void InputFilterController::OnPointerUp(Engine::PointerEventData&)
{
    isTouching = false;
}

void InputFilterController::OnDisable()
{
    isTouching = false;
}

} // namespace LibraryOrlix::Miscellaneous::Controller
