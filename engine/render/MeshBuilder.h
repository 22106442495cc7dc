#pragma once

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

namespace Engine
{

// Accumulates geometry for a prop or a procedural shape. Triangles are given
// clockwise as seen from their front (see Mesh). Sub-meshes are started with
// BeginSubMesh; everything before the first call goes to sub-mesh 0.
class MeshBuilder
{
public:
    std::uint32_t AddVertex(const Vertex& vertex);
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {},
                            const Color& color = Color::White());
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // a-b-c-d clockwise seen from the front: triangles a,b,c and a,c,d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // Appends every sub-mesh of `mesh` transformed by `transform` into the
    // current sub-mesh (normals by the inverse transpose).
    void AddMesh(const Mesh& mesh, const glm::mat4& transform, const Color& tint = Color::White());

    void BeginSubMesh();

    std::size_t VertexCount() const { return mVertices.size(); }
    std::size_t IndexCount() const { return mIndices.size(); }

    MeshPtr Build(std::string name) const;

private:
    std::vector<Vertex> mVertices;
    std::vector<std::uint32_t> mIndices;
    std::vector<SubMesh> mSubMeshes;
};

} // namespace Engine
