#pragma once

#include "engine/physics/RagdollSettings.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// The visible piece on a bone: a rounded box or capsule in the bone's own
// space (rigid skinning: it moves with its bone only).
struct RigSegment
{
    enum class EShape
    {
        None,
        Capsule, // from `from` to `to`, of `radius`
        Box,     // rounded box of `size` at `centre`, corners rounded by `radius`
        Sphere,  // at `centre`, of `radius`
    };
    EShape shape = EShape::None;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.1f};
    float radius = 0.05f;
};

// One bone of the skeleton in its rest pose (no rest rotation: every bone
// starts aligned with the character), its segment and, when it is a limb of
// the ragdoll, its mass and the joint to its nearest ragdoll ancestor (the
// RagdollJoint part, handed to the ragdoll's limb as it is).
struct RigBone : RagdollJoint
{
    std::string name;
    int parent = -1;          // an earlier bone; -1 for the first
    glm::vec3 position{0.0f}; // relative to the parent
    RigSegment segment;
    bool ragdoll = false;
};

// A named point on a bone that game code looks up (hands and feet that
// strike, the eye, the aim target, the weapon hand).
struct RigNode
{
    std::string name;
    int bone = 0;
    glm::vec3 position{0.0f};
};

struct RigAccessory
{
    int bone = 0;
    RigSegment segment;
    glm::vec4 color{1.0f};
};

// A look of the character: the body colour (one material for the whole
// body, so a death can tint it) and extra pieces (hats, masks) in their own
// colours.
struct RigSkinDesc
{
    std::string name;
    glm::vec4 bodyColor{1.0f};
    std::vector<RigAccessory> accessories;
};

// A humanoid character as data, loaded from JSON ("Characters/Humanoid" =
// assets/Characters/Humanoid.json, see README.md) and shared.
struct RigDefinition
{
    std::string name;
    std::vector<RigBone> bones;
    std::vector<RigNode> nodes;
    std::vector<RigSkinDesc> skins;

    int FindBone(const std::string& boneName) const;
    // The bone's rest position relative to the character's root.
    glm::vec3 RestPosition(int bone) const;
    // The ragdoll of the bones marked for it (joints to the nearest marked
    // ancestor); bone i of the result is RagdollBones()[i] of the rig.
    RagdollSettings Ragdoll(int layer = 0) const;
    std::vector<int> RagdollBones() const;
    // Empty when usable; otherwise what is wrong.
    std::string Validate() const;
};

using RigDefinitionPtr = std::shared_ptr<const RigDefinition>;

} // namespace Engine
