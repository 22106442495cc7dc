#pragma once

#include "engine/core/Event.h"

namespace Engine
{

// Application-level notifications. The window layer raises them; the game
// saves progress on pause and quit and stops time on focus loss.
class AppEvents
{
public:
    // true when the app goes to the background (or is minimised), false when
    // it comes back; raised only when the paused state changes.
    Event<bool> PauseChange;
    Event<bool> FocusChange;
    // Raised once, before the world is torn down.
    Event<> Quitting;

    void RaisePause(bool paused);
    void RaiseFocus(bool focused);
    void RaiseQuitting();

    bool IsPaused() const { return mPaused; }
    bool HasFocus() const { return mFocused; }

    // Asks the main loop to stop after the current frame.
    void RequestQuit() { mQuitRequested = true; }
    bool IsQuitRequested() const { return mQuitRequested; }

private:
    bool mPaused = false;
    bool mFocused = true;
    bool mQuitRequested = false;
    bool mQuitRaised = false;
};

} // namespace Engine
