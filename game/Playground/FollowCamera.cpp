/*
 * Keeps the object at the focus point plus a world-space offset: Snap jumps there, while
 * LateUpdate covers a fraction of the remaining distance each frame. Both look straight at the
 * focus, so only the position lags.
 */
#include "game/Playground/FollowCamera.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/Playground/PlaygroundCharacter.h"

#include <glm/common.hpp>

#include <cmath>

namespace Playground
{

void FollowCamera::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "target", target);
    Engine::Field(visitor, "offset", offset);
    Engine::Field(visitor, "smoothing", smoothing);
}

void FollowCamera::Snap()
{
    if (PlaygroundCharacter* character = target.Get())
    {
        const glm::vec3 focus = character->FocusPoint();
        GetTransform().SetPosition(focus + offset);
        GetTransform().LookAt(focus);
    }
}

void FollowCamera::LateUpdate()
{
    PlaygroundCharacter* character = target.Get();
    if (character == nullptr)
        return;
    // Unscaled, so slowed game time doesn't slow the camera. With smoothing 5 and 0.1 s, t is 1 -
    // e^-0.5, about 0.39.
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    // Frame-rate independent easing: the same path at 30 or 144 fps.
    const float t = 1.0f - std::exp(-smoothing * dt);
    const glm::vec3 focus = character->FocusPoint();
    const glm::vec3 position = glm::mix(GetTransform().Position(), focus + offset, t);
    GetTransform().SetPosition(position);
    // Done after the move, because the direction depends on the new position.
    GetTransform().LookAt(focus);
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::FollowCamera);
