/*
 * Feeds the animator's "speed" from the body's velocity. Inject must run first, since Tick does
 * nothing without an animator and a body, and GetWorld dereferences the pointer set there.
 */
#include "game/Player/States/AbstractPlayerState.h"

#include "game/Session/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

int AbstractPlayerState::AnimatorSpeedKey()
{
    static const int key = Engine::AnimatorHash("speed");
    return key;
}

void AbstractPlayerState::Inject(Engine::Injection& injection)
{
    injection.Get(animator);
    injection.Get(body);
    injection.Get(settings);
    world = &injection.GetContainer().GetWorld();
}

void AbstractPlayerState::Tick()
{
    if (!animator.IsValid() || !body.IsValid())
        return;
    glm::vec3 flat = body->Velocity();
    // Falling or climbing must not count as running.
    flat.y = 0.0f;
    animator->SetFloat(AnimatorSpeedKey(), GetAnimatorSpeed(flat));
}

float AbstractPlayerState::GetAnimatorSpeed(const glm::vec3& flatVelocity) const
{
    // A speed of 0 in the tuning would make every blend infinite.
    if (!settings || !(settings->playerSpeed > 1e-4f))
        return 0.0f;
    // With playerSpeed 5, a velocity of (3, 0, 4) gives 1; higher speeds are not clamped.
    return glm::length(flatVelocity) / settings->playerSpeed;
}

} // namespace DefaultNamespace
