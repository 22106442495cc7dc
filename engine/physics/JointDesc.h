#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{

enum class EJointType : std::uint8_t
{
    // Ball joint with an elliptic swing cone and a twist range: shoulders,
    // hips, spine, neck.
    ConeTwist,
    // One rotation axis with a range: knees, elbows.
    Hinge,
    // No relative motion.
    Fixed,
};

// A joint between two bodies, defined in world space at creation (the poses
// the bodies have then are the rest pose). Angles are in degrees.
struct JointDesc
{
    EJointType type = EJointType::ConeTwist;
    BodyId bodyA; // the parent limb
    BodyId bodyB; // the child limb
    glm::vec3 anchor{0.0f};
    // Cone-twist: the twist axis (along the child limb). Hinge: the hinge axis.
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    // Perpendicular to axis; orients the swing limits of a cone-twist joint.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Cone-twist half-angles: swing towards `normal` (swing1), swing towards
    // axis × normal (swing2), and twist about `axis` either way.
    float swing1 = 30.0f;
    float swing2 = 30.0f;
    float twist = 20.0f;
    // Hinge range about `axis`, right-handed.
    float lowerAngle = -90.0f;
    float upperAngle = 0.0f;
    // Whether the two bodies still collide with each other.
    bool collideConnected = false;
};

} // namespace Engine
