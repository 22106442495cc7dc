#pragma once

#include "library/Screens/Controller/ScreenController.h"

namespace LibraryOrlix::Screens::Controller
{

// A screen that others may hide for a while and bring back, counting the
// requests: it returns on the unhide that balances the last hide.
class HidableScreenController : public ScreenController
{
    VL_COMPONENT(HidableScreenController)

public:
    Engine::Promise<> TryHide();
    Engine::Promise<> TryUnhide();
    bool IsHidden() const { return isHidden; }

private:
    int hideSemaphore = 0;
    bool isHidden = false;
};

} // namespace LibraryOrlix::Screens::Controller
