/*
 * Holds a mesh's CPU geometry and checks it before storing it. SetData tests the new lists while
 * they are still locals and moves them into the members only afterwards, so refused data leaves
 * the old geometry, bounds and version in place. SetBoneParts works on top of the current vertices
 * and indices, so it has to follow SetData, which drops earlier parts. Both raise mVersion only on
 * success, and that is how holders of a copy notice a change.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <atomic>

namespace Engine
{
namespace
{
// Atomic, so meshes constructed on different threads still get distinct ids. Counting starts at 1,
// so 0 is not handed out.
std::atomic<std::uint64_t> gNextMeshId{1};
}

Mesh::Mesh(std::string name) : mName(std::move(name)), mId(gNextMeshId++) {}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<SubMesh> subMeshes)
{
    VL_ASSERT(indices.size() % 3 == 0, "Mesh '{}': index count {} is not a multiple of 3", mName,
              indices.size());
    for (std::uint32_t index : indices)
    {
        if (!VL_VERIFY(index < vertices.size(),
                       "Mesh '{}': index {} is past the {} vertices; geometry refused", mName, index,
                       vertices.size()))
            return;
    }
    // An empty index list also gets its one sub-mesh, with a count of 0.
    if (subMeshes.empty())
        subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    for (const SubMesh& sub : subMeshes)
    {
        if (!VL_VERIFY(sub.indexStart + sub.indexCount <= indices.size(),
                       "Mesh '{}': a sub-mesh runs past the index list; geometry refused", mName))
            return;
    }
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    mSubMeshes = std::move(subMeshes);
    mBoneParts.clear();
    mVertexBones.clear();
    mBoneCount = 0;
    // The box grows from the first vertex, so it spans vertex positions only: x values 5 and 7
    // give 5 to 7.
    mBounds = mVertices.empty() ? Bounds() : Bounds::FromMinMax(mVertices[0].position, mVertices[0].position);
    for (const Vertex& v : mVertices)
        mBounds.Encapsulate(v.position);
    ++mVersion;
}

bool Mesh::SetBoneParts(std::vector<BonePart> parts)
{
    constexpr int cNoBone = -1;
    // Records which bone has claimed each vertex. Two parts may share a vertex if they name the
    // same bone; a second bone is refused.
    std::vector<int> owner(mVertices.size(), cNoBone);
    int bones = 0;
    for (BonePart& part : parts)
    {
        // Bones stop at 255 because mVertexBones stores them as bytes.
        if (!VL_VERIFY(part.bone >= 0 && part.bone < 256 &&
                           part.indexStart + part.indexCount <= mIndices.size(),
                       "Mesh '{}': a bone part addresses bone {} or runs past the index list; not skinned",
                       mName, part.bone))
            return false;
        // A part without indices never enters the loop and keeps the bounds it came with.
        bool first = true;
        for (std::uint32_t i = part.indexStart; i < part.indexStart + part.indexCount; ++i)
        {
            const std::uint32_t v = mIndices[i];
            if (!VL_VERIFY(owner[v] == cNoBone || owner[v] == part.bone,
                           "Mesh '{}': vertex {} belongs to bones {} and {}; not skinned", mName, v, owner[v],
                           part.bone))
                return false;
            owner[v] = part.bone;
            const glm::vec3& p = mVertices[v].position;
            if (first)
                part.bounds = Bounds::FromMinMax(p, p);
            else
                part.bounds.Encapsulate(p);
            first = false;
        }
        bones = std::max(bones, part.bone + 1);
    }
    mVertexBones.resize(mVertices.size());
    // Vertices that no part uses fall back to bone 0, so the list has one entry per vertex.
    for (std::size_t v = 0; v < owner.size(); ++v)
        mVertexBones[v] = static_cast<std::uint8_t>(owner[v] == cNoBone ? 0 : owner[v]);
    mBoneParts = std::move(parts);
    mBoneCount = bones;
    ++mVersion;
    return true;
}

} // namespace Engine
