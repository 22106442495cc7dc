/*
 * Builds indexed triangle lists for UI graphics, measures and hit-tests them, and clips convex
 * polygons to a rectangle. The Add methods append to what is already there, offsetting new indices
 * by the previous vertex count, so many graphics can share one mesh. ClipPolygon returns an
 * outline rather than triangles; AddConvex can take that result directly, since it ignores
 * outlines that were clipped away.
 */
#include "engine/render/UiMesh.h"

#include <cmath>

namespace Engine
{

void UiMesh::AddQuad(const UiRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                     const glm::vec4& color)
{
    const UiVertex corners[4] = {
        {{rect.XMin(), rect.YMin(), 0.0f}, {uvMin.x, uvMin.y}, color},
        {{rect.XMin(), rect.YMax(), 0.0f}, {uvMin.x, uvMax.y}, color},
        {{rect.XMax(), rect.YMax(), 0.0f}, {uvMax.x, uvMax.y}, color},
        {{rect.XMax(), rect.YMin(), 0.0f}, {uvMax.x, uvMin.y}, color},
    };
    AddQuad(corners);
}

void UiMesh::AddQuad(const UiVertex (&corners)[4])
{
    // Must be read before the insert, as it is the index of the first new vertex. With four
    // vertices present, the quad becomes 4,5,6 and 4,6,7, split along the diagonal between corners
    // 0 and 2.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners, corners + 4);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void UiMesh::AddConvex(const std::vector<UiVertex>& polygon)
{
    // Fewer than three corners enclose nothing, so neither vertices nor indices are added.
    if (polygon.size() < 3)
        return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    // Five corners with base 0 give 0,1,2 then 0,2,3 then 0,3,4. The fan fills the outline
    // correctly only when it is convex.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

namespace
{
float Cross(const glm::vec2& a, const glm::vec2& b)
{
    // Twice the signed area of the triangle the two vectors span; the sign tells which side of `a`
    // the vector `b` lies on.
    return a.x * b.y - a.y * b.x;
}
} // namespace

float UiMesh::Area() const
{
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const glm::vec2 a(vertices[indices[i]].position);
        const glm::vec2 b(vertices[indices[i + 1]].position);
        const glm::vec2 c(vertices[indices[i + 2]].position);
        // The absolute value makes winding irrelevant. Overlapping triangles are counted once
        // each, so the sum can exceed the visible area.
        area += std::abs(Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

bool UiMesh::Covers(const glm::vec2& p) const
{
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const glm::vec2 a(vertices[indices[i]].position);
        const glm::vec2 b(vertices[indices[i + 1]].position);
        const glm::vec2 c(vertices[indices[i + 2]].position);
        const float d1 = Cross(b - a, p - a);
        const float d2 = Cross(c - b, p - b);
        const float d3 = Cross(a - c, p - c);
        const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        // A point is outside only if it lies on different sides of different edges, which holds
        // for either winding. Zero counts for neither side, so points on an edge are covered.
        if (!(hasNeg && hasPos))
            return true;
    }
    return false;
}

namespace
{
UiVertex Mix(const UiVertex& a, const UiVertex& b, float t)
{
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// One Sutherland-Hodgman pass against the half-plane `sign * (p[axis] - edge) >= 0`.
std::vector<UiVertex> ClipAgainst(const std::vector<UiVertex>& input, int axis, float edge, float sign)
{
    std::vector<UiVertex> output;
    if (input.empty())
        return output;
    output.reserve(input.size() + 2);
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const UiVertex& current = input[i];
        // The modulo pairs the last vertex with the first, closing the outline.
        const UiVertex& next = input[(i + 1) % input.size()];
        const float dc = sign * (current.position[axis] - edge);
        const float dn = sign * (next.position[axis] - edge);
        if (dc >= 0.0f)
            output.push_back(current);
        // The edge crosses the boundary, so dc and dn differ and the division is defined. For a
        // maximum of 10, going from x = 4 to x = 12 gives dc = 6, dn = -2 and t = 0.75, which
        // lands on x = 10.
        if ((dc >= 0.0f) != (dn >= 0.0f))
            output.push_back(Mix(current, next, dc / (dc - dn)));
    }
    return output;
}
} // namespace

std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& polygon, const UiRect& clip)
{
    // Each pass cuts the previous result by one side; sign 1 keeps what is above a minimum, -1
    // what is below a maximum. An outline emptied by one pass stays empty through the rest.
    std::vector<UiVertex> result = ClipAgainst(polygon, 0, clip.XMin(), 1.0f);
    result = ClipAgainst(result, 0, clip.XMax(), -1.0f);
    result = ClipAgainst(result, 1, clip.YMin(), 1.0f);
    result = ClipAgainst(result, 1, clip.YMax(), -1.0f);
    return result;
}

} // namespace Engine
