#pragma once

#include "engine/render/UiRect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

struct UiVertex
{
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Triangles of one graphic (in its own rect space) or of a whole canvas
// batch (in canvas space).
struct UiMesh
{
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }

    // Corners in rect space; uvMin is the bottom-left texture coordinate.
    void AddQuad(const UiRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color);
    // Four arbitrary corners counter-clockwise from bottom-left.
    void AddQuad(const UiVertex (&corners)[4]);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // A convex polygon as a fan from its first vertex.
    void AddConvex(const std::vector<UiVertex>& polygon);

    // Area covered by the triangles (rect space), for tests and tools.
    float Area() const;
    // Whether a point lies inside any triangle.
    bool Covers(const glm::vec2& point) const;
};

// Cuts a convex polygon down to the part inside an axis-aligned rectangle,
// interpolating texture coordinates and colours (masks clip on the CPU so
// that clipped and unclipped elements still share one batch).
std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& polygon, const UiRect& clip);

} // namespace Engine
