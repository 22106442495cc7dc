#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{

// The shape of a collider in its own object's space, before that object's
// scale. Scale rules (those of the common engines): box size and all centres
// scale per axis; a sphere's radius scales by the largest axis scale; a
// capsule's height scales by its axis' scale and its radius by the larger of
// the two other scales. A capsule shorter than two radii is a sphere.
struct ColliderGeometry
{
    EColliderShape shape = EColliderShape::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: full height, caps included
    EAxis axis = EAxis::Y; // capsule direction

    static ColliderGeometry Box(glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f))
    {
        ColliderGeometry g;
        g.shape = EColliderShape::Box;
        g.size = size;
        g.centre = centre;
        return g;
    }
    static ColliderGeometry Sphere(float radius, glm::vec3 centre = glm::vec3(0.0f))
    {
        ColliderGeometry g;
        g.shape = EColliderShape::Sphere;
        g.radius = radius;
        g.centre = centre;
        return g;
    }
    static ColliderGeometry Capsule(float radius, float height, EAxis axis = EAxis::Y,
                                    glm::vec3 centre = glm::vec3(0.0f))
    {
        ColliderGeometry g;
        g.shape = EColliderShape::Capsule;
        g.radius = radius;
        g.height = height;
        g.axis = axis;
        g.centre = centre;
        return g;
    }
};

struct ColliderDesc
{
    ColliderGeometry geometry;
    // Null: a static collider placed at `pose` in the world. Otherwise the
    // collider rides on the body, `pose` being relative to the body's origin;
    // several colliders on one body form one compound body.
    BodyId body;
    Pose pose;
    // The lossy scale of the collider's object (see ColliderGeometry).
    glm::vec3 scale{1.0f};
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0; // 0..31, tested against the world's collision matrix
    // Combined as the average of the two colliders in contact.
    float friction = 0.6f;
    float restitution = 0.0f;
    std::uint64_t user = 0;
};

} // namespace Engine
