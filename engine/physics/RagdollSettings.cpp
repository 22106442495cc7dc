/*
 * Checks a ragdoll's bone list, looks bones up by name and builds a ready-made human figure. Bones
 * refer to their parent by index into the list, so the order of the list matters: a parent has to
 * come before its children. Humanoid keeps to this by pushing each limb before it builds the one
 * that hangs on it.
 */
#include "engine/physics/RagdollSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine
{

// Stops at the first problem, taking the bones in index order and the layer last, so a corrected
// ragdoll may still fail on a later check.
std::string RagdollSettings::Validate() const
{
    if (bones.empty())
        return "a ragdoll needs at least one bone";
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        const RagdollBone& bone = bones[i];
        const int index = static_cast<int>(i);
        if (i == 0 && bone.parent != -1)
            return fmt::format("bone 0 '{}' is the root and must have parent -1", bone.name);
        // A parent below the bone's own index rules out cycles and lets one forward pass meet each
        // parent first: bone 3 may name 0, 1 or 2, but not 3 or 4.
        if (i > 0 && (bone.parent < 0 || bone.parent >= index))
            return fmt::format("bone {} '{}' must name an earlier bone as parent, got {}", i, bone.name,
                               bone.parent);
        // Written as a negated comparison so that a NaN mass is refused too.
        if (!(bone.mass > 0.0f))
            return fmt::format("bone {} '{}' needs a positive mass", i, bone.name);
        const ColliderGeometry& s = bone.shape;
        const bool sized =
            s.shape == EColliderShape::Box ? (s.size.x > 0 && s.size.y > 0 && s.size.z > 0) : s.radius > 0.0f;
        if (!sized)
            return fmt::format("bone {} '{}' has an empty shape", i, bone.name);
        // The root has no parent to be jointed to, so its axis is not checked. For the others a
        // near-zero axis gives no usable direction.
        if (i > 0 && glm::length(bone.jointAxis) < 1e-4f)
            return fmt::format("bone {} '{}' has no joint axis", i, bone.name);
    }
    if (layer < 0 || layer >= cLayerCount)
        return fmt::format("layer {} is not 0..31", layer);
    return {};
}

// Linear search; with duplicate names the lowest index wins, and an unknown name gives -1, which
// must not be used as an index.
int RagdollSettings::FindBone(const std::string& name) const
{
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

namespace
{
// A limb hanging from its joint along `dir` (the limb's local -y when the
// rotation is identity): the capsule runs from the joint to the limb's end.
RagdollBone Limb(std::string name, int parent, glm::vec3 joint, float length, float radius, float mass)
{
    RagdollBone bone;
    bone.name = std::move(name);
    bone.parent = parent;
    bone.pose.position = joint;
    // The centre sits half the length below the joint: a limb of length 0.4 is centred at y =
    // -0.2, which puts the joint at its upper end.
    bone.shape = ColliderGeometry::Capsule(radius, length, EAxis::Y, glm::vec3(0.0f, -length * 0.5f, 0.0f));
    bone.mass = mass;
    bone.jointAxis = glm::vec3(0.0f, -1.0f, 0.0f);
    bone.jointNormal = glm::vec3(0.0f, 0.0f, 1.0f);
    return bone;
}
} // namespace

// The mass shares add up to the whole: 0.58 for pelvis, spine and head, 0.10 for both arms and
// 0.32 for both legs. Raising one share means lowering another, or the figure no longer weighs
// totalMass.
RagdollSettings RagdollSettings::Humanoid(float height, float totalMass)
{
    const float h = height;
    const float m = totalMass;
    RagdollSettings s;

    // Proportions of an adult, in fractions of height and mass.
    const float hip = 0.53f * h;
    const float pelvisHeight = 0.1f * h;
    const float spineLength = 0.22f * h;
    // The top of the spine: 0.53 + 0.05 + 0.22 = 0.80 of the height, 1.44 m for a figure of 1.8 m.
    const float shoulder = hip + pelvisHeight * 0.5f + spineLength;
    const float upperLeg = 0.25f * h;
    const float lowerLeg = 0.25f * h;
    const float upperArm = 0.17f * h;
    const float lowerArm = 0.16f * h;
    const float legOffset = 0.055f * h;
    const float armOffset = 0.11f * h;

    RagdollBone pelvis;
    pelvis.name = "pelvis";
    pelvis.pose.position = glm::vec3(0.0f, hip, 0.0f);
    pelvis.shape = ColliderGeometry::Box(glm::vec3(0.18f * h, pelvisHeight, 0.12f * h));
    pelvis.mass = 0.15f * m;
    s.bones.push_back(pelvis); // 0

    RagdollBone spine;
    spine.name = "spine";
    spine.parent = 0;
    spine.pose.position = glm::vec3(0.0f, hip + pelvisHeight * 0.5f, 0.0f);
    spine.shape = ColliderGeometry::Box(glm::vec3(0.2f * h, spineLength, 0.12f * h),
                                        glm::vec3(0.0f, spineLength * 0.5f, 0.0f));
    spine.mass = 0.35f * m;
    // The spine rises from its joint, so its axis points up, where Limb's points down.
    spine.jointAxis = glm::vec3(0.0f, 1.0f, 0.0f);
    spine.swing1 = 25.0f;
    spine.swing2 = 15.0f;
    spine.twist = 15.0f;
    s.bones.push_back(spine); // 1

    RagdollBone head;
    head.name = "head";
    head.parent = 1;
    head.pose.position = glm::vec3(0.0f, shoulder, 0.0f);
    head.shape = ColliderGeometry::Sphere(0.06f * h, glm::vec3(0.0f, 0.07f * h, 0.0f));
    head.mass = 0.08f * m;
    head.jointAxis = glm::vec3(0.0f, 1.0f, 0.0f);
    head.swing1 = 30.0f;
    head.swing2 = 30.0f;
    head.twist = 30.0f;
    s.bones.push_back(head); // 2

    const float armRadius = 0.028f * h;
    const float legRadius = 0.04f * h;
    for (int side = 0; side < 2; ++side)
    {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const char* prefix = side == 0 ? "left" : "right";
        RagdollBone arm =
            Limb(fmt::format("{}UpperArm", prefix), 1, glm::vec3(sx * armOffset, shoulder - 0.02f * h, 0.0f),
                 upperArm, armRadius, 0.03f * m);
        arm.swing1 = 70.0f;
        arm.swing2 = 70.0f;
        arm.twist = 30.0f;
        s.bones.push_back(arm);
        // Taken after the push, so it is the upper arm's own index (3, then 5) for the forearm to
        // name as parent.
        const int armIndex = static_cast<int>(s.bones.size()) - 1;

        // Poses are in ragdoll space, not relative to the parent, so the elbow height is worked
        // out from the shoulder down: 0.80 - 0.02 - 0.17 = 0.61 of the height.
        RagdollBone forearm = Limb(fmt::format("{}LowerArm", prefix), armIndex,
                                   glm::vec3(sx * armOffset, shoulder - 0.02f * h - upperArm, 0.0f), lowerArm,
                                   armRadius, 0.02f * m);
        // Replaces the cone twist default and Limb's downward axis; the hinge turns about x, which
        // stays perpendicular to the z normal Limb set.
        forearm.jointType = EJointType::Hinge;
        forearm.jointAxis = glm::vec3(1.0f, 0.0f, 0.0f);
        forearm.lowerAngle = -130.0f;
        forearm.upperAngle = 0.0f;
        s.bones.push_back(forearm);
    }
    for (int side = 0; side < 2; ++side)
    {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const char* prefix = side == 0 ? "left" : "right";
        RagdollBone thigh = Limb(fmt::format("{}UpperLeg", prefix), 0, glm::vec3(sx * legOffset, hip, 0.0f),
                                 upperLeg, legRadius, 0.1f * m);
        thigh.swing1 = 60.0f;
        thigh.swing2 = 30.0f;
        thigh.twist = 20.0f;
        s.bones.push_back(thigh);
        const int thighIndex = static_cast<int>(s.bones.size()) - 1;

        RagdollBone shin =
            Limb(fmt::format("{}LowerLeg", prefix), thighIndex,
                 glm::vec3(sx * legOffset, hip - upperLeg, 0.0f), lowerLeg, legRadius * 0.85f, 0.06f * m);
        shin.jointType = EJointType::Hinge;
        shin.jointAxis = glm::vec3(1.0f, 0.0f, 0.0f);
        // The knee's range lies on the opposite side of zero from the elbow's, so the two bend in
        // opposite directions from the straight rest pose.
        shin.lowerAngle = 0.0f;
        shin.upperAngle = 140.0f;
        s.bones.push_back(shin);
    }
    return s;
}

} // namespace Engine
