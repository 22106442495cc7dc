/*
 * Raises PointerDown from inside the press handler and drops the pointer data, so listeners learn
 * only of the press.
 */
#include "library/Miscellaneous/Controller/TouchEventProvider.h"

#include "engine/content/ComponentRegistry.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

VL_REGISTER_COMPONENT(TouchEventProvider);

void TouchEventProvider::OnPointerDown(Engine::PointerEventData&)
{
    PointerDown.Invoke();
}

} // namespace LibraryOrlix::Miscellaneous::Controller
