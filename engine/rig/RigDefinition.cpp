/*
 * Answers questions about a loaded rig: which index a bone name has, where a bone rests, and what
 * ragdoll its marked bones make. The skeleton is a flat list with parents before children, and the
 * walks up the parent chain rely on that order. Validate therefore checks the order first and only
 * then builds a trial ragdoll.
 */
#include "engine/rig/RigDefinition.h"

#include <glm/gtx/norm.hpp>

namespace Engine
{

int RigDefinition::FindBone(const std::string& boneName) const
{
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName)
            return static_cast<int>(i);
    return -1;
}

// Adds up the offsets from the bone to the root; plain sums are enough because the rest pose has
// no rotations. A bone 0.2 above a root at height 1.0 gives 1.2, and a negative index gives zero.
glm::vec3 RigDefinition::RestPosition(int bone) const
{
    glm::vec3 position(0.0f);
    for (int b = bone; b >= 0; b = bones[b].parent)
        position += bones[b].position;
    return position;
}

std::vector<int> RigDefinition::RagdollBones() const
{
    std::vector<int> result;
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].ragdoll)
            result.push_back(static_cast<int>(i));
    return result;
}

RagdollSettings RigDefinition::Ragdoll(int layer) const
{
    RagdollSettings settings;
    settings.layer = layer;
    const std::vector<int> limbs = RagdollBones();
    for (int index : limbs)
    {
        const RigBone& bone = bones[index];
        RagdollBone limb;
        limb.name = bone.name;
        // The parent is an index into settings.bones, not into the rig. With bones 0 and 2 marked
        // and the chain 2, 1, 0, bone 1 matches no limb, then bone 0 matches and gives 0.
        // Ancestors come earlier in the rig, so their limbs are already listed; matching by name
        // needs unique bone names.
        for (int a = bone.parent; a >= 0 && limb.parent < 0; a = bones[a].parent)
            for (std::size_t j = 0; j < settings.bones.size(); ++j)
                if (settings.bones[j].name == bones[a].name)
                    limb.parent = static_cast<int>(j);
        limb.pose.position = RestPosition(index);
        const RigSegment& s = bone.segment;
        switch (s.shape)
        {
        case RigSegment::EShape::Capsule:
        {
            // Bullet-side capsules run along an axis: pick the segment's
            // main axis (limbs are authored straight along one).
            const glm::vec3 d = s.to - s.from;
            const glm::vec3 a = glm::abs(d);
            const EAxis axis = a.x >= a.y && a.x >= a.z ? EAxis::X : (a.y >= a.z ? EAxis::Y : EAxis::Z);
            // The length passed includes both round ends: from (0, 0, 0) to (0, -0.4, 0) with
            // radius 0.05 gives 0.4 + 0.1 = 0.5 along Y, centred at (0, -0.2, 0).
            limb.shape = ColliderGeometry::Capsule(s.radius, glm::length(d) + 2.0f * s.radius, axis,
                                                   (s.from + s.to) * 0.5f);
            break;
        }
        case RigSegment::EShape::Sphere:
            limb.shape = ColliderGeometry::Sphere(s.radius, s.centre);
            break;
        default:
            // A marked bone without a segment also lands here and gets a box of the default size.
            limb.shape = ColliderGeometry::Box(s.size, s.centre);
            break;
        }
        limb.mass = bone.mass;
        limb.jointType = bone.jointType;
        limb.jointAxis = bone.jointAxis;
        limb.jointNormal = bone.jointNormal;
        limb.swing1 = bone.swing1;
        limb.swing2 = bone.swing2;
        limb.twist = bone.twist;
        limb.lowerAngle = bone.lowerAngle;
        limb.upperAngle = bone.upperAngle;
        settings.bones.push_back(limb);
    }
    return settings;
}

std::string RigDefinition::Validate() const
{
    if (bones.empty())
        return "a rig needs bones";
    // The first bone needs a negative parent, since 0 >= 0 already fails, and each later one a
    // parent below its own index. That leaves one root and no cycles.
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent >= static_cast<int>(i) || (i > 0 && bones[i].parent < 0))
            return "bone \"" + bones[i].name + "\" must name an earlier bone as its parent";
    for (const RigNode& node : nodes)
        if (node.bone < 0 || node.bone >= static_cast<int>(bones.size()))
            return "node \"" + node.name + "\" names no bone";
    if (skins.empty())
        return "a rig needs at least one skin";
    // The ragdoll is built from the rig only when a character falls: a rig
    // whose limbs cannot form one must fail here, where --validate sees it,
    // not in the middle of a level.
    if (!RagdollBones().empty())
        if (std::string problem = Ragdoll(0).Validate(); !problem.empty())
            return "its ragdoll cannot be built: " + problem;
    return {};
}

} // namespace Engine
