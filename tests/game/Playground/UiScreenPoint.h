#pragma once

#include "engine/ui/UiRect.h"

namespace Engine
{
class GameObject;
}

namespace TestSupport
{

// An interface element's rect on the screen (pixels, bottom-left origin).
// A separate file: the interface's headers and the physics ones cannot meet
// in one translation unit.
Engine::UiRect UiScreenRect(const Engine::GameObject& element);

} // namespace TestSupport
