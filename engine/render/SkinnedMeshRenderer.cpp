/*
 * Poses a mesh whose parts each follow a bone object, and answers what a draw needs from it: bone
 * matrices, a world box and a level of detail. Matrices and box are computed from the bones'
 * transforms on each call and nothing is cached, so they agree only while no bone moves between
 * the calls. The box is measured on the finest level, whichever level MeshForShare picks.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/scene/GameObject.h"

#include <glm/matrix.hpp>

#include <algorithm>

namespace Engine
{

void SkinnedMeshRenderer::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "bones", bones);
    Field(visitor, "castShadows", castShadows);
    Field(visitor, "receiveShadows", receiveShadows);
    Field(visitor, "blobShadow", blobShadow);
}

bool SkinnedMeshRenderer::AppendBoneMatrices(const Mesh& mesh, std::vector<glm::mat4>& out) const
{
    // Tested before anything is appended, so a refusal leaves `out` as it was.
    if (mesh.BoneCount() > static_cast<int>(bones.size()))
        return false;
    // Bones are expressed relative to this object, so applying its own LocalToWorld afterwards
    // gives back their world placement.
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    for (int i = 0; i < mesh.BoneCount(); ++i)
    {
        const GameObject* bone = bones[static_cast<std::size_t>(i)].Get();
        out.push_back(bone != nullptr ? toLocal * bone->GetTransform().LocalToWorld() : glm::mat4(1.0f));
    }
    return true;
}

std::optional<Bounds> SkinnedMeshRenderer::WorldBounds() const
{
    if (lods.empty() || !lods.front())
        return std::nullopt;
    const Mesh& mesh = *lods.front();
    std::optional<Bounds> bounds;
    for (const BonePart& part : mesh.BoneParts())
    {
        const GameObject* bone = part.bone < static_cast<int>(bones.size())
                                     ? bones[static_cast<std::size_t>(part.bone)].Get()
                                     : nullptr;
        // A part without a bone object moves with this object, which matches the identity matrix
        // AppendBoneMatrices gives a bone that is gone.
        const Bounds moved = part.bounds.Transformed(bone != nullptr ? bone->GetTransform().LocalToWorld()
                                                                     : GetTransform().LocalToWorld());
        if (bounds)
            bounds->Encapsulate(moved);
        else
            bounds = moved;
    }
    if (!bounds && !mesh.Vertices().empty())
        bounds = mesh.LocalBounds().Transformed(GetTransform().LocalToWorld());
    return bounds;
}

const Mesh* SkinnedMeshRenderer::MeshForShare(float screenShare, int finest) const
{
    if (lods.empty())
        return nullptr;
    const int last = static_cast<int>(lods.size()) - 1;
    int level = 0;
    // With three levels and shares 0.09 and 0.05, a share of 0.07 stops at level 1 and 0.03
    // reaches level 2. A share equal to a threshold keeps the finer level.
    while (level < last && level < static_cast<int>(lodScreenShares.size()) &&
           screenShare < lodScreenShares[static_cast<std::size_t>(level)])
        ++level;
    level = std::clamp(std::max(level, finest), 0, last);
    // A missing level falls back to the nearest finer one that exists.
    for (int i = level; i >= 0; --i)
        if (lods[static_cast<std::size_t>(i)])
            return lods[static_cast<std::size_t>(i)].get();
    return nullptr;
}

} // namespace Engine
