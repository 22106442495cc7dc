#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{

// Locks of a body's motion along or about the world axes (the rigid body
// "constraints" of the common engines: a character capsule freezes rotation
// about x and z so it stays upright).
struct AxisLocks
{
    bool x = false;
    bool y = false;
    bool z = false;

    friend bool operator==(const AxisLocks&, const AxisLocks&) = default;
};

// Everything a body starts with; copied at creation. Colliders are attached
// afterwards (CreateCollider with `body` set).
struct BodyDesc
{
    EBodyType type = EBodyType::Dynamic;
    // The body's origin (its object's position and rotation). The centre of
    // mass is derived from the solid colliders and kept internally.
    Pose pose;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // rad/s
    float mass = 1.0f;               // kg, dynamic bodies only
    // Linear and angular drag as the common engines define them: each step
    // v *= 1 / (1 + drag * dt). 0 means none.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Off: the body neither collides nor touches triggers, and its trigger
    // colliders report nothing; queries still see it.
    bool detectCollisions = true;
    AxisLocks freezePosition;
    AxisLocks freezeRotation;
    // Swept integration for small fast bodies (thrown objects, shards).
    bool continuousCollision = false;
    // Below both speeds (m/s, rad/s) for about two seconds the body sleeps.
    float sleepLinearSpeed = 0.15f;
    float sleepAngularSpeed = 0.2f;
    bool startAsleep = false;
    // A slot for the owner (the component layer keeps its handle here).
    std::uint64_t user = 0;
};

} // namespace Engine
