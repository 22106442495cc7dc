/*
 * Turns a tap's origin into one velocity kick and a spin on the owner's Rigidbody, then counts it.
 * A missing, inactive or kinematic body ends the call early and leaves the count unchanged.
 */
#include "game/Playground/Flingable.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

namespace Playground
{

void Flingable::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "push", push);
    Engine::Field(visitor, "lift", lift);
    Engine::Field(visitor, "spin", spin);
}

void Flingable::Fling(const glm::vec3& from)
{
    Engine::Rigidbody* body = Owner().GetComponent<Engine::Rigidbody>();
    if (body == nullptr || !body->IsActiveAndEnabled() || body->IsKinematic())
        return;
    // From (0, 8, -7.5) to a body at the origin this ends as (0, 0, 1), giving a default kick of
    // (0, 5, 4). A tap from straight above has no horizontal direction to normalize, so +z stands
    // in.
    glm::vec3 away = GetTransform().Position() - from;
    away.y = 0.0f;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, 1.0f);
    body->WakeUp();
    body->AddForce(away * push + glm::vec3(0.0f, lift, 0.0f), Engine::EForceMode::VelocityChange);
    // Tumble about the horizontal axis across the throw.
    body->AddTorque(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), away) * spin, Engine::EForceMode::VelocityChange);
    ++mFlings;
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::Flingable);
