#pragma once

#include "engine/render/UiRect.h"

namespace Engine
{
class GameObject;
}

namespace TestSupport
{

// An interface element's rect on the screen (pixels, bottom-left origin),
// where the playground tests press their buttons.
Engine::UiRect UiScreenRect(const Engine::GameObject& element);

} // namespace TestSupport
