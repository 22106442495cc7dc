#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/rig/RigDefinition.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{

class GameObject;
class RigSkin;

// What Build made, by handle.
struct RigInstance
{
    Ref<GameObject> visuals;            // root of the visible model
    std::vector<Ref<GameObject>> bones; // in skeleton order
    std::vector<Ref<GameObject>> nodes; // the definition's named nodes, in order
    std::vector<Ref<RigSkin>> skins;    // one object per skin; one active
};

// Builds characters from one RigDefinition: the skeleton as scene objects
// under a "Visuals" child of the character (bones named as in the
// definition, so clips address them by name), the named nodes, and every
// skin's segments. Segment meshes and skin materials are made once per
// builder and shared by every character it builds (a death tint copies the
// material first, see RigSkin). The body is one skinned mesh with levels of
// detail, so any builder of a character draws it in one draw.
class RigBuilder
{
public:
    explicit RigBuilder(RigDefinitionPtr definition);

    const RigDefinition& Definition() const { return *mDefinition; }
    const MaterialPtr& BodyMaterial(int skin) const { return mBodyMaterials[skin]; }

    // `activeSkin` is shown, the others are built inactive.
    RigInstance Build(GameObject& character, int activeSkin = 0) const;

    // The body merged into one skinned mesh per level of detail (finest
    // first); empty when the rig has more bones than one mesh can name.
    const std::vector<MeshPtr>& BodyLods() const { return mBodyLods; }

private:
    MeshPtr SegmentMesh(const RigSegment& segment, int detail, glm::vec3& position,
                        glm::quat& rotation) const;
    void MergeBody();

    RigDefinitionPtr mDefinition;
    std::vector<MeshPtr> mBodyLods;
    std::vector<MeshPtr> mBoneMeshes;
    std::vector<glm::vec3> mBoneMeshPositions;
    std::vector<glm::quat> mBoneMeshRotations;
    std::vector<MaterialPtr> mBodyMaterials;
    std::vector<std::vector<MaterialPtr>> mAccessoryMaterials;
    std::vector<std::vector<MeshPtr>> mAccessoryMeshes;
    std::vector<std::vector<std::pair<glm::vec3, glm::quat>>> mAccessoryPoses;
};

} // namespace Engine
