/*
 * Connects a window to the game: its events are passed on to AppEvents, and each poll refills the
 * input state. Without a window, a fixed screen size is used.
 */
#include "engine/platform/InputSystem.h"

#include "engine/host/AppEvents.h"
#include "engine/platform/Window.h"

namespace Engine
{

InputSystem::InputSystem(Window* window, AppEvents& events) : mWindow(window)
{
    if (mWindow == nullptr)
    {
        mState.SetScreen(cHeadlessScreen, 0.0f);
        return;
    }
    ApplicationEvents& source = mWindow->Events();
    // The handlers hold events by reference, so it must outlive these subscriptions.
    mFocus = source.FocusChanged.Subscribe(
        [this, &events](bool focused)
        {
            if (!mFocusIgnored)
                events.RaiseFocus(focused);
        });
    mPause = source.PauseChanged.Subscribe(
        [this, &events](bool paused)
        {
            if (!mFocusIgnored)
                events.RaisePause(paused);
        });
    mQuit = source.QuitRequested.Subscribe([&events] { events.RequestQuit(); });
    mState.SetScreen(mWindow->DrawableSize(), mWindow->Dpi());
}

void InputSystem::PollEvents()
{
    mState.BeginFrame();
    if (mWindow != nullptr)
        mWindow->PollEvents(mState);
    if (mFeed)
        mFeed(mState);
    // Runs last so that it sees what the feed changed.
    if (mRecorder)
        mRecorder(mState);
}

} // namespace Engine
