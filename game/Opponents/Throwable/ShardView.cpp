/*
 * Gives a broken piece a physics body and a short time in which its collisions hurt. Awake sets
 * the end of that time, and OnCollisionEnter checks it before passing a hit to the character.
 */
#include "game/Opponents/Throwable/ShardView.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Player/PlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace::Throwable
{

VL_REGISTER_COMPONENT(ShardView);

void ShardView::Awake()
{
    Engine::Rigidbody* own = Owner().GetComponent<Engine::Rigidbody>();
    if (own == nullptr)
        own = Owner().AddComponent<Engine::Rigidbody>();
    body = Engine::Ref<Engine::Rigidbody>(own);
    // A piece made at game time 12.0 is dangerous up to, but not at, 12.5.
    effectTime = GetWorld().GetTime().GameTime() + cDangerTime;
}

bool ShardView::IsDangerous() const
{
    return GetWorld().GetTime().GameTime() < effectTime;
}

// A hit does not use the shard up, so it can strike again while the time lasts.
void ShardView::OnCollisionEnter(const Engine::Collision& collision)
{
    if (!IsDangerous())
        return;
    PlayerController* character = PlayerController::GetFromCollider(collision.collider);
    if (character == nullptr || character->IsDead())
        return;
    glm::vec3 direction = body.IsValid() ? body->Velocity() : glm::vec3(0.0f);
    // Normalizing a near-zero velocity would divide by almost nothing, so a resting shard passes
    // its tiny vector on as it is.
    if (glm::length(direction) > 1e-6f)
        direction = glm::normalize(direction);
    const glm::vec3 point =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    character->OnHit(point, direction, 1.0f);
}

} // namespace DefaultNamespace::Throwable
