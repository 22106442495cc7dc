#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <vector>

namespace Engine
{

class GameObject;

// Draws a rigidly skinned mesh (Mesh::SetBoneParts) in one draw: each part
// follows its bone, `bones[i]` for the parts of bone i. A character's body
// is one of these instead of a renderer per limb, so the renderer submits
// one mesh per character however many bones it has.
//
// Levels of detail: `lods` go from the finest; the render system picks the
// coarser ones by the share of the view's height the mesh covers (below
// lodScreenShares[i] it takes lods[i + 1]) and never one finer than the
// quality level allows. Every level must have the same bones.
class SkinnedMeshRenderer final : public Component
{
    VL_COMPONENT(SkinnedMeshRenderer)
public:
    static constexpr bool cDisallowMultiple = true;

    SkinnedMeshRenderer() = default;

    std::vector<Ref<GameObject>> bones;
    std::vector<MeshPtr> lods;
    std::vector<float> lodScreenShares{0.09f, 0.05f};
    bool castShadows = true;
    bool receiveShadows = true;
    // Where the quality level asks for it, a soft blob under the mesh takes
    // the place of its real shadow.
    bool blobShadow = true;

    MaterialPtr SharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(MaterialPtr material) { mMaterial = std::move(material); }

    void Reflect(FieldVisitor& visitor) override;

    // Bone space to this object's space for every bone (identity for a bone
    // that is gone), into `out` (appended). False when a level has more
    // bones than `bones` holds.
    bool AppendBoneMatrices(const Mesh& mesh, std::vector<glm::mat4>& out) const;
    // The parts' boxes moved by the bones: the mesh's box as posed, in world
    // space. None without a mesh.
    std::optional<Bounds> WorldBounds() const;
    // The level for a mesh covering `screenShare` of the view's height, no
    // finer than `finest`; null without meshes.
    const Mesh* MeshForShare(float screenShare, int finest) const;

private:
    MaterialPtr mMaterial;
};

} // namespace Engine
