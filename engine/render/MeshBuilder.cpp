/*
 * Collects vertices, indices and sub-mesh ranges, then copies them into a new Mesh. The add
 * methods append to shared lists, and an index refers to the builder's whole vertex list, not to
 * the current sub-mesh. The last sub-mesh stays open with a count of 0 until BeginSubMesh or Build
 * works out its length from the size of the index list.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace Engine
{

std::uint32_t MeshBuilder::AddVertex(const Vertex& vertex)
{
    mVertices.push_back(vertex);
    return static_cast<std::uint32_t>(mVertices.size() - 1);
}

std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                                     const Color& color)
{
    return AddVertex(Vertex{position, normal, uv, color.ToRgba8()});
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    mIndices.insert(mIndices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    mIndices.insert(mIndices.end(), {a, b, c, a, c, d});
}

void MeshBuilder::AddMesh(const Mesh& mesh, const glm::mat4& transform, const Color& tint)
{
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns clockwise into counter-clockwise.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Taken before the vertices are appended, as the source indices count from 0: with 10 vertices
    // present, source index 2 becomes 12.
    const auto base = static_cast<std::uint32_t>(mVertices.size());
    const std::uint32_t tintRgba = tint.ToRgba8();
    for (Vertex v : mesh.Vertices())
    {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float length = glm::length(n);
        // A normal that comes out with zero length keeps its source value, which avoids a division
        // by zero.
        v.normal = length > 0.0f ? n / length : v.normal;
        // White would multiply by one, so the unpacking and repacking is skipped.
        if (tintRgba != 0xffffffffu)
        {
            const Color c = Color::FromBytes(v.color & 0xff, (v.color >> 8) & 0xff, (v.color >> 16) & 0xff,
                                             (v.color >> 24) & 0xff);
            v.color = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a).ToRgba8();
        }
        mVertices.push_back(v);
    }
    const std::vector<std::uint32_t>& indices = mesh.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        if (mirrored)
            AddTriangle(base + indices[i], base + indices[i + 2], base + indices[i + 1]);
        else
            AddTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}

void MeshBuilder::BeginSubMesh()
{
    const auto start = static_cast<std::uint32_t>(mIndices.size());
    // The first call after 6 indices yields {0, 6} and an open {6, 0}. With no indices yet, there
    // is nothing to close and only sub-mesh 0 is opened.
    if (mSubMeshes.empty())
    {
        if (start == 0)
        {
            mSubMeshes.push_back({0, 0});
            return;
        }
        mSubMeshes.push_back({0, start});
    }
    else
    {
        mSubMeshes.back().indexCount = start - mSubMeshes.back().indexStart;
    }
    mSubMeshes.push_back({start, 0});
}

MeshPtr MeshBuilder::Build(std::string name) const
{
    // The open range is closed on a copy, so the builder is unchanged and can go on adding and
    // build again.
    std::vector<SubMesh> subMeshes = mSubMeshes;
    if (!subMeshes.empty())
        subMeshes.back().indexCount =
            static_cast<std::uint32_t>(mIndices.size()) - subMeshes.back().indexStart;
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetData(mVertices, mIndices, std::move(subMeshes));
    return mesh;
}

} // namespace Engine
