/*
 * Turns a touch into a stick reading: a direction and a magnitude from 0 to 1. Update notes where
 * the touch begins, measures the finger against that centre while it stays down, and zeroes the
 * reading when it lifts. The centre itself is dragged along when the finger is far enough away.
 */
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/InputState.h"
#include "engine/scene/World.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace LibraryOrlix::FloatingJoystick::Controller
{

VL_REGISTER_COMPONENT(FloatingJoystickController);

void FloatingJoystickController::Inject(Engine::Injection& injection)
{
    injection.Get(inputController);
    injection.Get(settings);
    injection.Get(device);
}

void FloatingJoystickController::Update()
{
    if (!inputController.IsValid())
        return;
    const bool touching = inputController->IsTouching();
    if (!wasTouching && touching)
    {
        wasTouching = true;
        startPosition = inputController->GetTouchPosition();
    }
    else if (wasTouching && !touching)
    {
        magnitude = 0.0f;
        wasTouching = false;
        direction = glm::vec2(0.0f);
    }
    if (!touching)
        return;

    const glm::vec2 touch = inputController->GetTouchPosition();
    const glm::vec2 d = touch - startPosition;
    // The device state falls back to a nominal density, but a settings asset
    // may still hold nonsense: no full-speed length, no stick.
    const float e = settings->MaxSpeedSwipeLength() / device->Dpi();
    if (!(e > 0.0f) || !std::isfinite(e))
        return;
    const float length = glm::length(d);
    magnitude = std::abs(std::clamp(length, -e, e) / e);
    direction = length > 0.0f ? d / length : glm::vec2(0.0f);
    if (length >= e)
    {
        // Capped at 1 so a long frame cannot carry the centre past its goal.
        const float t =
            std::clamp(GetWorld().GetTime().DeltaTime() * settings->FollowTouchSpeed(), 0.0f, 1.0f);
        const glm::vec2 f = glm::mix(startPosition, touch - direction, t);
        // The centre moves only if the finger stays beyond full deflection. With e at 100, a touch
        // 300 away and t at 0.1, the new centre is 29.9 and 270.1 remain, so it moves; at t 0.9
        // only 30.9 would remain, so it stays.
        if (glm::distance(touch, f) > e)
            startPosition = f;
    }
}

} // namespace LibraryOrlix::FloatingJoystick::Controller
