#pragma once

#include "engine/platform/Window.h"

#include <cstdint>

struct SDL_Window;
struct _SDL_GameController;

namespace Engine
{

struct Window::Impl
{
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    bool gles = false;
    bool minimized = false;
    bool inBackground = false;
    // One paused state, whichever of the system's ways of saying so came:
    // a phone going to the background sends several, and listeners save
    // and count on each change.
    bool paused = false;
    bool focused = true;
    _SDL_GameController* controller = nullptr;
    int controllerInstance = -1;
    ApplicationEvents events;
    RawEventHook rawHook;
    glm::vec2 rawStick{0.0f};

    void UpdatePaused()
    {
        const bool now = minimized || inBackground;
        if (now == paused)
            return;
        paused = now;
        events.PauseChanged.Invoke(now);
    }
    // The size the GL surface was made for (offscreen driver) and how many
    // times it was remade.
    glm::ivec2 surfaceSize{0};
    std::uint32_t surfaceGeneration = 0;
};

} // namespace Engine
