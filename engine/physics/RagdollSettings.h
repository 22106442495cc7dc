#pragma once

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine
{

// One limb of a ragdoll: a body with one collider, jointed to its parent at
// the limb's origin. Everything is in the ragdoll's own space (the
// character's root at the origin, +y up, +z forward) in the rest pose.
struct RagdollBone
{
    std::string name;
    int parent = -1;        // index of an earlier bone; -1 only for the first (root) bone
    Pose pose;              // the limb's origin (its joint) and orientation in ragdoll space
    ColliderGeometry shape; // in the limb's own space
    float mass = 1.0f;
    // The joint to the parent, placed at this limb's origin; axes in the
    // limb's own space. Angles in degrees (see JointDesc).
    EJointType jointType = EJointType::ConeTwist;
    glm::vec3 jointAxis{0.0f, -1.0f, 0.0f};
    glm::vec3 jointNormal{0.0f, 0.0f, 1.0f};
    float swing1 = 30.0f;
    float swing2 = 30.0f;
    float twist = 15.0f;
    float lowerAngle = -90.0f;
    float upperAngle = 0.0f;
};

// A ragdoll as data: shared by every character that uses it and copied into
// nothing at instantiation (PhysicsWorld::CreateRagdoll keeps a shared
// pointer to the immutable settings).
struct RagdollSettings
{
    std::vector<RagdollBone> bones;
    int layer = 0;
    float drag = 0.05f;
    float angularDrag = 0.5f;
    float friction = 0.6f;

    // Empty when the settings can be instantiated; otherwise what is wrong.
    std::string Validate() const;
    int FindBone(const std::string& name) const;

    // An 11-limb humanoid (pelvis, spine, head, upper/lower arms and legs)
    // of the given standing height and total mass, feet at the origin.
    static RagdollSettings Humanoid(float height = 1.8f, float totalMass = 70.0f);
};

} // namespace Engine
