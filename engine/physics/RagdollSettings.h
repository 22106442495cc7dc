#pragma once

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RagdollJoint.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine
{

// One limb of a ragdoll: a body with one collider, jointed to its parent at
// the limb's origin. Everything is in the ragdoll's own space (the
// character's root at the origin, +y up, +z forward) in the rest pose.
// The mass and the joint to the parent are the RagdollJoint part.
struct RagdollBone : RagdollJoint
{
    std::string name;
    int parent = -1;        // index of an earlier bone; -1 only for the first (root) bone
    Pose pose;              // the limb's origin (its joint) and orientation in ragdoll space
    ColliderGeometry shape; // in the limb's own space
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
