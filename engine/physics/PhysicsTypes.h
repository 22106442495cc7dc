#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{

// A rigid transform (no scale). Units are metres; +y is up.
struct Pose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 TransformPoint(const glm::vec3& p) const { return position + rotation * p; }
    Pose operator*(const Pose& local) const
    {
        return {position + rotation * local.position, glm::normalize(rotation * local.rotation)};
    }
    Pose Inverse() const
    {
        const glm::quat inv = glm::conjugate(rotation);
        return {inv * -position, inv};
    }
};

// World-space axis-aligned box.
struct Aabb
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec3& p) const
    {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The point of the box nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min, max); }
};

enum class EBodyType : std::uint8_t
{
    // Does not move by itself; its colliders follow the body pose when it is set.
    Static,
    // Moved only by the game (MovePosition/MoveRotation/SetPose); pushes dynamic bodies, is not pushed.
    Kinematic,
    // Simulated.
    Dynamic,
};

// How AddForce/AddTorque interpret their vector (the modes of the common engines).
enum class EForceMode : std::uint8_t
{
    Force,          // N, applied over the next step (mass dependent); cleared after the step
    Acceleration,   // m/s², applied over the next step, ignores mass
    Impulse,        // N·s, changes velocity at once by value / mass
    VelocityChange, // m/s, changes velocity at once, ignores mass
};

enum class EColliderShape : std::uint8_t
{
    Box,
    Sphere,
    Capsule,
};

enum class EAxis : std::uint8_t
{
    X,
    Y,
    Z,
};

// Whether a query reports trigger colliders.
enum class EQueryTriggers : std::uint8_t
{
    UseGlobal, // PhysicsWorld::QueriesHitTriggers()
    Collide,
    Ignore,
};

constexpr std::uint32_t cAllLayers = 0xffffffffu;
constexpr int cLayerCount = 32;

struct QueryFilter
{
    std::uint32_t layerMask = cAllLayers;
    EQueryTriggers triggers = EQueryTriggers::UseGlobal;
};

// One result of a ray or sphere cast. For a sphere that already overlaps a
// collider at its start, distance is 0, point is the point of that collider
// nearest to the sphere's centre and normal points from the collider towards
// the centre (the opposite of the cast direction when that is undefined).
struct RaycastHit
{
    ColliderId collider;
    BodyId body; // the body the collider is attached to, null for a static collider
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// One collider found by an overlap query; distance is from the query centre
// to the collider's surface (0 when the centre is inside it).
struct OverlapHit
{
    ColliderId collider;
    BodyId body;
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

} // namespace Engine
