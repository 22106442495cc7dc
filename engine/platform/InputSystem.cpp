#include "engine/platform/InputSystem.h"

#include "engine/app/AppEvents.h"
#include "engine/platform/Window.h"

namespace Engine
{

InputSystem::InputSystem(Window& window, AppEvents& events) : mWindow(window)
{
    ApplicationEvents& source = window.Events();
    mFocus = source.FocusChanged.Subscribe([&events](bool focused) { events.RaiseFocus(focused); });
    mPause = source.PauseChanged.Subscribe([&events](bool paused) { events.RaisePause(paused); });
    mQuit = source.QuitRequested.Subscribe([&events] { events.RequestQuit(); });
    mState.SetScreen(window.DrawableSize(), window.Dpi());
}

void InputSystem::PollEvents()
{
    mState.BeginFrame();
    mWindow.PollEvents(mState);
}

} // namespace Engine
