#pragma once

#include "engine/core/Event.h"

#include <glm/vec2.hpp>

namespace Engine
{

// What the window and the operating system tell the application. The
// runtime subscribes and turns them into its pause / focus / quit
// notifications (focus lost also sets the game's time scale to 0 there).
struct ApplicationEvents
{
    Event<bool> FocusChanged; // true: gained
    // true when the window is minimised or the app goes to the background,
    // false when it is neither any more; raised only on a change.
    Event<bool> PauseChanged;
    Event<> QuitRequested;     // window closed, Ctrl+C, the OS asks to quit
    Event<glm::ivec2> Resized; // new drawable size in pixels
};

} // namespace Engine
