/*
 * Generates the built-in shapes, centred on the origin, as vertex and index lists. The shape
 * functions fill the lists through shared helpers for grids, flat faces and discs, and Make wraps
 * the result in a Mesh with a single sub-mesh. Triangles pass through AddOriented, which takes the
 * winding from the vertex normals, so a generator has to supply outward normals and append its
 * vertices before the triangles that use them. Where a hard edge is wanted, the adjoining faces
 * have separate vertices, since a vertex holds one normal.
 */
#include "engine/render/Primitives.h"

#include "engine/render/MeshBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine::Primitives
{
namespace
{

// Adds a triangle wound clockwise seen from outside, judged against the
// vertex normals, so generators need not get the order right by hand.
// Degenerate triangles (collapsed at poles and corners) are dropped.
void AddOriented(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, std::uint32_t a,
                 std::uint32_t b, std::uint32_t c)
{
    // Points out of the front face when a, b, c is clockwise; its length is twice the triangle's
    // area.
    const glm::vec3 face =
        glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
    // The limit applies to the squared length, so it drops triangles whose cross product is
    // shorter than 1e-7.
    if (glm::dot(face, face) < 1e-14f)
        return;
    // The sum is not normalised because only the sign of the dot product matters.
    const glm::vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(face, normal) >= 0.0f)
        indices.insert(indices.end(), {a, b, c});
    else
        indices.insert(indices.end(), {a, c, b});
}

// A (rows+1) x (cols+1) grid of vertices from `at(u, v)`, quads split in two.
void AddGrid(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, int rows, int cols,
             const std::function<Vertex(int row, int col)>& at)
{
    // Lets several grids share one pair of lists: indices count from where this grid's vertices
    // begin.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            vertices.push_back(at(r, c));
    // Row by row with cols + 1 vertices each: for cols = 2, row 1, column 1 is base + 4.
    auto index = [&](int r, int c) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < cols; ++c)
        {
            // Both triangles share the diagonal from (r, c) to (r + 1, c + 1). If one side of the
            // quad collapses to a point, one triangle is dropped and the other still fills the
            // gap.
            AddOriented(vertices, indices, index(r, c), index(r + 1, c), index(r + 1, c + 1));
            AddOriented(vertices, indices, index(r, c), index(r + 1, c + 1), index(r, c + 1));
        }
    }
}

MeshPtr Make(const char* name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
{
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetData(std::move(vertices), std::move(indices));
    return mesh;
}

// A flat face: `normal` out of the face, `up` along it; size in (right, up).
void AddFace(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, const glm::vec3& center,
             const glm::vec3& normal, const glm::vec3& up, const glm::vec2& size, int subdivisions = 1)
{
    // Has unit length only if normal and up are perpendicular unit vectors. For normal -z and up
    // +y it is +x.
    const glm::vec3 right = glm::cross(normal, up);
    AddGrid(vertices, indices, subdivisions, subdivisions,
            [&](int r, int c)
            {
                const float u = static_cast<float>(c) / subdivisions;
                const float v = static_cast<float>(r) / subdivisions;
                Vertex vertex;
                // Shifts u and v from 0..1 to -0.5..0.5 around the centre: with size.x = 4, u =
                // 0.25 lies 1 unit to the left.
                vertex.position = center + right * ((u - 0.5f) * size.x) + up * ((v - 0.5f) * size.y);
                vertex.normal = normal;
                vertex.uv = {u, v};
                return vertex;
            });
}

// Rings of a sphere split at the equator and pushed apart by `halfGap`
// (0 for a sphere, the cylinder half-height for a capsule).
MeshPtr RoundShape(const char* name, float radius, float halfGap, int segments, int rings)
{
    segments = std::max(segments, 3);
    // An odd count is rounded up (5 becomes 6), so that one latitude falls exactly on the equator,
    // where the halves are separated.
    rings = std::max(rings + (rings & 1), 2);
    std::vector<float> latitudes;
    std::vector<float> offsets;
    for (int i = 0; i <= rings; ++i)
    {
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / rings;
        latitudes.push_back(phi);
        offsets.push_back(i < rings / 2 ? -halfGap : halfGap);
        // With 4 rings and a gap of 0.5 the offsets become -0.5 three times, then 0.5 three times.
        // A sphere has no gap and needs no second equator, which would only add a row of collapsed
        // quads.
        if (i == rings / 2 && halfGap > 0.0f)
        {
            // The equator twice: bottom half, then top half (the cylinder band).
            offsets.back() = -halfGap;
            latitudes.push_back(phi);
            offsets.push_back(halfGap);
        }
    }
    // Counted from the list, since a capsule has one row more than `rings`.
    const int rows = static_cast<int>(latitudes.size()) - 1;
    const float totalHeight = 2.0f * (radius + halfGap);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    AddGrid(vertices, indices, rows, segments,
            [&](int r, int c)
            {
                // The last column repeats the position of column 0 with u = 1 instead of 0, so the
                // texture does not run backwards across the final segment.
                const float theta = glm::two_pi<float>() * static_cast<float>(c) / segments;
                const float phi = latitudes[r];
                const glm::vec3 n(std::cos(phi) * std::sin(theta), std::sin(phi),
                                  std::cos(phi) * std::cos(theta));
                Vertex v;
                v.normal = n;
                v.position = n * radius + glm::vec3(0.0f, offsets[r], 0.0f);
                // v follows the height from bottom to top: with radius 0.5 and gap 0.5 the total
                // is 2, and the lower equator at y = -0.5 gets 0.25.
                v.uv = {static_cast<float>(c) / segments, (v.position.y + totalHeight * 0.5f) / totalHeight};
                return v;
            });
    return Make(name, std::move(vertices), std::move(indices));
}

// A disc at height y facing `normalY` (+1 up, -1 down).
void AddDisc(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, float radius, float y,
             float normalY, int segments)
{
    // The rim follows the centre directly, at center + 1 to center + 1 + segments, which is what
    // the fan below relies on.
    const auto center = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}, {0.5f, 0.5f}});
    for (int c = 0; c <= segments; ++c)
    {
        const float theta = glm::two_pi<float>() * static_cast<float>(c) / segments;
        const float s = std::sin(theta);
        const float k = std::cos(theta);
        vertices.push_back(
            {{s * radius, y, k * radius}, {0.0f, normalY, 0.0f}, {0.5f + 0.5f * s, 0.5f + 0.5f * k}});
    }
    for (int c = 0; c < segments; ++c)
        AddOriented(vertices, indices, center, center + 1 + c, center + 2 + c);
}

} // namespace

MeshPtr Box(const glm::vec3& size)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const glm::vec3 h = size * 0.5f;
    // Sizes are given as (right, up) of each face, so the x faces take z before y. Each face adds
    // four vertices of its own, 24 in all, which keeps the edges sharp.
    AddFace(vertices, indices, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, {size.z, size.y});
    AddFace(vertices, indices, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {size.z, size.y});
    AddFace(vertices, indices, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, {size.x, size.z});
    AddFace(vertices, indices, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, {size.x, size.z});
    AddFace(vertices, indices, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, {size.x, size.y});
    AddFace(vertices, indices, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, {size.x, size.y});
    return Make("Box", std::move(vertices), std::move(indices));
}

MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments)
{
    const glm::vec3 half = size * 0.5f;
    // A larger radius would turn the inner box inside out. For size (2, 1, 4), a radius of 0.8
    // becomes 0.5 and the inner half extents are (0.5, 0, 1.5).
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    const glm::vec3 inner = half - glm::vec3(radius);
    // Per-axis coordinates: cosine-spaced across each rounded edge so the
    // arc gets even steps, then the flat middle in one span.
    auto coordinates = [&](float innerHalf)
    {
        std::vector<float> list;
        // With 2 segments, an inner half of 1 and radius 0.5, the list is about -1.5, -1.354, -1,
        // 1, 1.354, 1.5.
        for (int k = 0; k <= segments; ++k)
            list.push_back(-innerHalf - radius * std::cos(glm::half_pi<float>() * k / segments));
        for (int k = segments; k >= 0; --k)
            list.push_back(innerHalf + radius * std::cos(glm::half_pi<float>() * k / segments));
        return list;
    };
    const std::vector<float> axis[3] = {coordinates(inner.x), coordinates(inner.y), coordinates(inner.z)};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Each of the six faces is a grid over the two remaining axes, a for columns and b for rows.
    for (int normalAxis = 0; normalAxis < 3; ++normalAxis)
    {
        const int a = (normalAxis + 1) % 3;
        const int b = (normalAxis + 2) % 3;
        for (float sign : {-1.0f, 1.0f})
        {
            const int rows = static_cast<int>(axis[b].size()) - 1;
            const int cols = static_cast<int>(axis[a].size()) - 1;
            AddGrid(vertices, indices, rows, cols,
                    [&](int r, int c)
                    {
                        glm::vec3 p;
                        p[normalAxis] = sign * half[normalAxis];
                        p[a] = axis[a][c];
                        p[b] = axis[b][r];
                        // Takes the nearest point of the inner box and goes out from it by the
                        // radius. In the flat middle this leaves p where it was; at a face's
                        // border the offset is equal on two axes, so the face ends halfway round
                        // the edge, at 45 degrees, where its neighbour begins.
                        const glm::vec3 core = glm::clamp(p, -inner, inner);
                        const glm::vec3 offset = p - core;
                        const float length = glm::length(offset);
                        Vertex v;
                        // With radius 0 there is no offset to normalise, so the face's own
                        // direction serves as the normal and the result is a plain box.
                        v.normal = length > 0.0f ? offset / length : glm::vec3(0.0f);
                        v.normal[normalAxis] += length > 0.0f ? 0.0f : sign;
                        v.position = core + v.normal * radius;
                        v.uv = {static_cast<float>(c) / cols, static_cast<float>(r) / rows};
                        return v;
                    });
        }
    }
    return Make("RoundedBox", std::move(vertices), std::move(indices));
}

MeshPtr ChamferedBox(const glm::vec3& size, float radius)
{
    const glm::vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(radius);
    // Three points per corner, each pushed out along one axis; a corner's
    // signs are its index's bits (x 1, y 2, z 4).
    std::vector<Vertex> vertices;
    for (int corner = 0; corner < 8; ++corner)
    {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        for (int axis = 0; axis < 3; ++axis)
        {
            Vertex v;
            // For a cube of size 2 and radius 0.25, corner 7 gives (1, 0.75, 0.75) for axis 0,
            // then the same with the 1 on y and on z.
            v.position = sign * inner;
            v.position[axis] = sign[axis] * half[axis];
            v.normal = glm::vec3(0.0f);
            // The faces, bevels and corners share these vertices, so faces shade flat while bevels
            // blend from one face's normal to the next.
            v.normal[axis] = sign[axis];
            v.uv = {0.5f + 0.5f * sign[(axis + 1) % 3], 0.5f + 0.5f * sign[(axis + 2) % 3]};
            vertices.push_back(v);
        }
    }
    const auto point = [](int corner, int axis) { return static_cast<std::uint32_t>(corner * 3 + axis); };
    std::vector<std::uint32_t> indices;
    // The four points must go round the outline, in either direction, since AddOriented settles
    // the winding.
    const auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        AddOriented(vertices, indices, a, b, c);
        AddOriented(vertices, indices, a, c, d);
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        // Corner bits for the axes: for axis 0, a is 2, b is 4 and along is 1, so the face on the
        // negative side joins corners 0, 2, 6 and 4.
        const int a = 1 << ((axis + 1) % 3);
        const int b = 1 << ((axis + 2) % 3);
        const int along = 1 << axis;
        for (int side : {0, along})
        {
            // The face: its four corners in turn.
            quad(point(side, axis), point(side | a, axis), point(side | a | b, axis), point(side | b, axis));
        }
        // The four bevels along this axis, between the faces of a and b.
        for (int edge = 0; edge < 4; ++edge)
        {
            // The start of the edge, with the along bit clear. For axis 0 and edge 3 the bevel
            // runs from corner 6 to corner 7, between their y and z points.
            const int corner = ((edge & 1) ? a : 0) | ((edge & 2) ? b : 0);
            const int axisA = (axis + 1) % 3;
            const int axisB = (axis + 2) % 3;
            quad(point(corner, axisA), point(corner | along, axisA), point(corner | along, axisB),
                 point(corner, axisB));
        }
    }
    // Closes each cut corner with one triangle over its three points. At radius 0 they coincide,
    // so corners and bevels are dropped as degenerate.
    for (int corner = 0; corner < 8; ++corner)
        AddOriented(vertices, indices, point(corner, 0), point(corner, 1), point(corner, 2));
    return Make("ChamferedBox", std::move(vertices), std::move(indices));
}

MeshPtr Sphere(float radius, int segments, int rings)
{
    return RoundShape("Sphere", radius, 0.0f, segments, rings);
}

MeshPtr Capsule(float radius, float height, int segments, int rings)
{
    // Height includes both caps: radius 0.5 and height 2 leave a half gap of 0.5. A height below
    // twice the radius gives a sphere.
    return RoundShape("Capsule", radius, std::max(0.0f, height * 0.5f - radius), segments, rings);
}

MeshPtr Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const float h = height * 0.5f;
    AddGrid(vertices, indices, 1, segments,
            [&](int r, int c)
            {
                const float theta = glm::two_pi<float>() * static_cast<float>(c) / segments;
                const glm::vec3 n(std::sin(theta), 0.0f, std::cos(theta));
                return Vertex{n * radius + glm::vec3(0.0f, r == 0 ? -h : h, 0.0f),
                              n,
                              {static_cast<float>(c) / segments, static_cast<float>(r)}};
            });
    // The caps bring their own rim vertices, because the side's normals point outwards and not
    // along y.
    AddDisc(vertices, indices, radius, h, 1.0f, segments);
    AddDisc(vertices, indices, radius, -h, -1.0f, segments);
    return Make("Cylinder", std::move(vertices), std::move(indices));
}

MeshPtr Cone(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const float h = height * 0.5f;
    // The tip is one vertex per segment so each keeps its own side normal.
    AddGrid(vertices, indices, 1, segments,
            [&](int r, int c)
            {
                // Tip vertices sit half a segment back, so the triangle between rim columns c and
                // c + 1 uses tip c + 1, turned midway between them: with 8 segments, 22.5 degrees
                // for the one from 0 to 45. The quad's other triangle has two tip corners and is
                // dropped.
                const float theta =
                    glm::two_pi<float>() * (static_cast<float>(c) + (r == 1 ? -0.5f : 0.0f)) / segments;
                // Perpendicular to the slope, which goes inwards by radius while rising by height.
                const glm::vec3 n =
                    glm::normalize(glm::vec3(std::sin(theta) * height, radius, std::cos(theta) * height));
                const glm::vec3 rim(std::sin(theta) * radius, -h, std::cos(theta) * radius);
                return Vertex{r == 0 ? rim : glm::vec3(0.0f, h, 0.0f),
                              n,
                              {static_cast<float>(c) / segments, static_cast<float>(r)}};
            });
    AddDisc(vertices, indices, radius, -h, -1.0f, segments);
    return Make("Cone", std::move(vertices), std::move(indices));
}

MeshPtr Plane(const glm::vec2& size, int subdivisions)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // At least one subdivision, as AddFace divides by the count. 4 subdivisions give 25 vertices
    // and 32 triangles.
    AddFace(vertices, indices, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, size, std::max(subdivisions, 1));
    return Make("Plane", std::move(vertices), std::move(indices));
}

MeshPtr Quad(const glm::vec2& size)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Faces -z with u growing towards +x, and is visible from that side only if back faces are
    // culled.
    AddFace(vertices, indices, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size);
    return Make("Quad", std::move(vertices), std::move(indices));
}

} // namespace Engine::Primitives
