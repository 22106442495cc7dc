#pragma once

#include "engine/app/systems/IInputSystem.h"
#include "engine/core/Event.h"
#include "engine/platform/InputState.h"

namespace Engine
{

class AppEvents;
class Window;

// The runtime's input stage: each frame it clears the frame flags and
// drains the window's events into State(), and passes the window's
// application events on (focus, minimise / background = pause, quit asks
// the main loop to stop). Window and AppEvents must outlive it.
class InputSystem final : public IInputSystem
{
public:
    InputSystem(Window& window, AppEvents& events);

    void PollEvents() override;
    InputState& State() { return mState; }
    const InputState& State() const { return mState; }

private:
    Window& mWindow;
    InputState mState;
    ScopedConnection mFocus;
    ScopedConnection mPause;
    ScopedConnection mQuit;
};

} // namespace Engine
