/*
 * Builds primitive shapes and checks that their meshes can be drawn: valid indices, unit normals,
 * the expected bounds centred on the origin, and triangles wound to agree with their normals. One
 * table lists the shapes and a single test walks it, so a new shape needs only a new row. A second
 * test pins the facing of the flat shapes and the triangle count of a subdivided plane.
 */
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace Engine;

// One row of the table. The mesh is built by a callback inside the test, not while the static
// table is initialised, so a failure there is reported under the shape's name.
struct Case
{
    const char* name;
    std::function<MeshPtr()> make;
    glm::vec3 size; // of the bounds
    bool closed;    // every face points away from the centre
};

// Sizes are full extents: a radius of 0.5 gives a width of 1, and the capsule's height of 2
// includes its round caps. Plane and Quad have zero extent on one axis and are not closed.
const Case cCases[] = {
    {"Box",
     [] {
         return Primitives::Box({1, 2, 3});
     },
     {1, 2, 3},
     true},
    {"RoundedBox",
     [] {
         return Primitives::RoundedBox({2, 1, 1}, 0.2f, 3);
     },
     {2, 1, 1},
     true},
    {"ChamferedBox",
     [] {
         return Primitives::ChamferedBox({2, 1, 1}, 0.2f);
     },
     {2, 1, 1},
     true},
    {"Sphere", [] { return Primitives::Sphere(0.5f, 24, 16); }, {1, 1, 1}, true},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 2.0f, 24, 12); }, {1, 2, 1}, true},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 24); }, {1, 2, 1}, true},
    {"Cone", [] { return Primitives::Cone(0.5f, 1.0f, 24); }, {1, 1, 1}, true},
    {"Plane",
     [] {
         return Primitives::Plane({10, 4}, 3);
     },
     {10, 0, 4},
     false},
    {"Quad",
     [] {
         return Primitives::Quad({2, 1});
     },
     {2, 1, 0},
     false},
};

// Geometry, normals, bounds and winding of every primitive: the renderer
// culls back faces, so a triangle wound the wrong way is a hole.
TEST(PrimitivesTest, ShapesAreWellFormed)
{
    for (const Case& c : cCases)
    {
        SCOPED_TRACE(c.name);
        const MeshPtr mesh = c.make();
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);
        const std::vector<Vertex>& v = mesh->Vertices();
        // Must hold before the winding loop below, which uses the indices to read vertices
        // unchecked. ASSERT leaves the test at the first bad one.
        for (std::uint32_t index : mesh->Indices())
            ASSERT_LT(index, v.size());
        for (const Vertex& vertex : v)
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-3f);

        const Bounds& bounds = mesh->LocalBounds();
        EXPECT_NEAR(bounds.Size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(bounds.Size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(bounds.Size().z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(bounds.Center()), 0.0f, 1e-3f) << "centred on the origin";

        const std::vector<std::uint32_t>& i = mesh->Indices();
        int inward = 0;
        int againstNormals = 0;
        for (std::size_t t = 0; t < i.size(); t += 3)
        {
            const glm::vec3 a = v[i[t]].position, b = v[i[t + 1]].position, c3 = v[i[t + 2]].position;
            // In a left-handed frame this product points to the side from which a, b, c run
            // clockwise, which is the front.
            const glm::vec3 face = glm::cross(b - a, c3 - a);
            // A triangle without area has no direction; its dot products would be about zero and
            // count as errors under the <= tests.
            if (glm::length(face) < 1e-8f)
                continue; // a degenerate sliver at a pole
            // On round shapes single vertex normals lean away from the face, so their sum is
            // compared, and only its sign matters.
            const glm::vec3 normals = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
            if (glm::dot(face, normals) <= 0.0f)
                ++againstNormals;
            // The shapes are convex and centred on the origin, so the triangle's own centroid
            // serves as the outward direction. For a flat shape through the origin this dot
            // product is zero, which is why closed must be false there.
            if (c.closed && glm::dot(face, (a + b + c3) / 3.0f) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(againstNormals, 0) << "triangles wound against their normals";
        EXPECT_EQ(inward, 0) << "triangles facing into a closed shape";
    }
}

TEST(PrimitivesTest, FlatShapesFaceTheirDocumentedWay)
{
    // Default arguments on purpose: the facing has to hold without any setup. The subdivided plane
    // below has 4 by 4 cells of two triangles, 32 in all.
    const MeshPtr plane = Primitives::Plane();
    for (const Vertex& vertex : plane->Vertices())
        EXPECT_NEAR(vertex.normal.y, 1.0f, 1e-5f); // a ground plane faces up
    const MeshPtr quad = Primitives::Quad();
    for (const Vertex& vertex : quad->Vertices())
        EXPECT_NEAR(vertex.normal.z, -1.0f, 1e-5f); // towards a default camera
    // Subdivisions add triangles, not area.
    EXPECT_EQ(Primitives::Plane({10, 10}, 4)->TriangleCount(), 4u * 4u * 2u);
}

} // namespace
