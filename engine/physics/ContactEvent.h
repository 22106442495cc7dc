#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace Engine
{

enum class EContactKind : std::uint8_t
{
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
};

inline bool IsTriggerKind(EContactKind kind)
{
    return kind == EContactKind::TriggerEnter || kind == EContactKind::TriggerStay ||
           kind == EContactKind::TriggerExit;
}

struct ContactPoint
{
    glm::vec3 point{0.0f};   // world, midway between the two surfaces
    glm::vec3 normal{0.0f};  // world, from collider b towards collider a
    float separation = 0.0f; // negative when penetrating
};

// One change or continuation of contact between two colliders, collected
// during a step and handed out after it (PhysicsWorld::TakeEvents).
// For trigger kinds `a` is the trigger (the earlier created one when both
// are). For collision kinds `a` is the earlier created collider. The ids of a
// collider that was removed are no longer valid, but `userA`/`userB` still
// name its owner, so a handler can tell who left.
struct ContactEvent
{
    EContactKind kind = EContactKind::TriggerEnter;
    ColliderId a;
    ColliderId b;
    BodyId bodyA;
    BodyId bodyB;
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    // Collision enter and stay: up to four points of the contact.
    std::uint8_t pointCount = 0;
    std::array<ContactPoint, 4> points{};
    // Collision enter and stay: total impulse of the contact during the step (N·s).
    float impulse = 0.0f;
};

} // namespace Engine
