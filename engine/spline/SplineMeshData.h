#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

// Triangles generated along a spline, in the path object's local space,
// indices into the vertex arrays in threes. Winding: for a triangle (a, b,
// c), cross(b - a, c - a) points out of the surface.
struct SplineMeshData
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs; // u around the profile, v along the path in world units
    std::vector<std::uint32_t> indices;

    void Clear()
    {
        positions.clear();
        normals.clear();
        uvs.clear();
        indices.clear();
    }
};

} // namespace Engine
