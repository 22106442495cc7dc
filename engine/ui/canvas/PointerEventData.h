#pragma once

#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

namespace Engine
{

class GameObject;

// The one pointer (a finger, or the mouse as one) as the event system
// tracks it; handlers receive it with every event. Screen pixels, origin
// bottom-left, y up.
struct PointerEventData
{
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The topmost graphic under the pointer this frame (may be none).
    Ref<GameObject> currentRaycast;
    // The object that took the press (receives up and click, wherever the
    // finger is released: the press captures the pointer).
    Ref<GameObject> pointerPress;
    // What was under the finger when it went down, handler or not.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressed = false; // the finger is down
};

} // namespace Engine
