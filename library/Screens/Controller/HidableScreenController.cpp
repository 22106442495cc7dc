/*
 * Hides and restores a screen by counting requests, toggling it instantly only when the first hide
 * arrives and when the count returns to zero.
 */
#include "library/Screens/Controller/HidableScreenController.h"

#include "engine/scenes/ComponentRegistry.h"

namespace LibraryOrlix::Screens::Controller
{

VL_REGISTER_COMPONENT(HidableScreenController);

Engine::Promise<> HidableScreenController::TryHide()
{
    if (!IsShowing())
        return Engine::Resolved();
    ++hideSemaphore;
    if (isHidden)
        return Engine::Resolved();
    isHidden = true;
    return Toggle(false, true, 1.0f);
}

Engine::Promise<> HidableScreenController::TryUnhide()
{
    // An unhide with no counted hide is ignored, so the count can't go negative.
    if (hideSemaphore <= 0)
        return Engine::Resolved();
    // At a count of 2, the first unhide only lowers it to 1.
    if (--hideSemaphore > 0)
        return Engine::Resolved();
    const Engine::Ref<HidableScreenController> self(this);
    return Toggle(true, true, 1.0f)
        .Then(
            [self]
            {
                if (self.IsValid())
                    self->isHidden = false;
            });
}

} // namespace LibraryOrlix::Screens::Controller
