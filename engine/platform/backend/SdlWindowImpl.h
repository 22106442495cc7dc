#pragma once

#include "engine/platform/Window.h"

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
    bool focused = true;
    _SDL_GameController* controller = nullptr;
    int controllerInstance = -1;
    ApplicationEvents events;
    RawEventHook rawHook;
    glm::vec2 rawStick{0.0f};
};

} // namespace Engine
