#pragma once

#include "engine/core/Event.h"
#include "engine/host/IInputSystem.h"
#include "engine/platform/InputState.h"

#include <functional>

namespace Engine
{

class AppEvents;
class Window;

// The runtime's input stage: each frame it clears the frame flags and
// drains the window's events into State(), and passes the window's
// application events on (focus, minimise / background = pause, quit asks
// the main loop to stop). Window and AppEvents must outlive it.
//
// Without a window (headless runs, a display that could not be opened) the
// state still exists with a nominal portrait screen, so scripted input — a
// test, the autopilot — reaches the game through the same path as a finger:
// a feed, called each frame right after the device events, writes into it.
class InputSystem final : public IInputSystem
{
public:
    // The screen a windowless state reports (pixels), at the fallback density.
    static constexpr glm::ivec2 cHeadlessScreen{540, 960};

    InputSystem(Window* window, AppEvents& events);

    void PollEvents() override;
    InputState& State() { return mState; }
    const InputState& State() const { return mState; }

    // Scripted input, applied after the device's events of each frame.
    // Replaces an earlier feed; an empty function removes it.
    using Feed = std::function<void(InputState&)>;
    void SetFeed(Feed feed) { mFeed = std::move(feed); }

    // Sees the frame's final input after the feed, before any game code
    // reads it, and may adjust it (a recording snaps touches to whole
    // pixels so its file reproduces them exactly). An empty function
    // removes it.
    void SetRecorder(Feed recorder) { mRecorder = std::move(recorder); }

    // While a replay stands in for the device, the window's focus and pause
    // changes are not passed on: the recorded ones are. Quit still is.
    void SetDeviceFocusIgnored(bool ignored) { mFocusIgnored = ignored; }

private:
    Window* mWindow;
    Feed mFeed;
    Feed mRecorder;
    bool mFocusIgnored = false;
    InputState mState;
    ScopedConnection mFocus;
    ScopedConnection mPause;
    ScopedConnection mQuit;
};

} // namespace Engine
