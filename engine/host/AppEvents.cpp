#include "engine/host/AppEvents.h"

namespace Engine
{

void AppEvents::RaisePause(bool paused)
{
    // A state, not a stream: pause and resume handlers save progress.
    if (paused == mPaused)
        return;
    mPaused = paused;
    PauseChange.Invoke(paused);
}

void AppEvents::RaiseFocus(bool focused)
{
    mFocused = focused;
    FocusChange.Invoke(focused);
}

void AppEvents::RaiseQuitting()
{
    if (mQuitRaised)
        return;
    mQuitRaised = true;
    Quitting.Invoke();
}

} // namespace Engine
