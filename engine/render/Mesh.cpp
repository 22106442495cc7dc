#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"

#include <atomic>

namespace Engine
{
namespace
{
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
    mBounds = mVertices.empty() ? Bounds() : Bounds::FromMinMax(mVertices[0].position, mVertices[0].position);
    for (const Vertex& v : mVertices)
        mBounds.Encapsulate(v.position);
    ++mVersion;
}

} // namespace Engine
