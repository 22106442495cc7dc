#pragma once

#include "engine/physics/JointDesc.h"

#include <glm/vec3.hpp>

namespace Engine
{

// How one limb of a ragdoll hangs on its parent: its mass and the joint
// placed at the limb's origin, axes in the limb's own space, angles in
// degrees (see JointDesc). A rig authors it per bone and a ragdoll's limb
// carries it unchanged, so both hold this one record.
struct RagdollJoint
{
    float mass = 1.0f;
    EJointType jointType = EJointType::ConeTwist;
    glm::vec3 jointAxis{0.0f, -1.0f, 0.0f};
    glm::vec3 jointNormal{0.0f, 0.0f, 1.0f};
    float swing1 = 30.0f;
    float swing2 = 30.0f;
    float twist = 15.0f;
    float lowerAngle = -90.0f;
    float upperAngle = 0.0f;
};

} // namespace Engine
