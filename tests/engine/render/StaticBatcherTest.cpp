/*
 * Checks that static renderers are merged into one world-space mesh per material and chunk, and
 * that a merged mesh is built again only when its pieces change. The fixture fills a world with
 * boxes and runs frames over it; a frame is Begin, one Add per renderer, then End, which hands out
 * the draws. The batcher lives through all frames of a test, so its rebuild count can be compared
 * from one frame to the next.
 */
#include "engine/render/StaticBatcher.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace
{

using namespace Engine;

class StaticBatcherTest : public ::testing::Test
{
protected:
    MeshRenderer& Add(const MaterialPtr& material, const glm::vec3& position,
                      const glm::vec3& scale = glm::vec3(1.0f))
    {
        GameObject& go = world.CreateObject("Piece");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(scale);
        go.AddComponent<MeshFilter>(Primitives::Box());
        MeshRenderer* renderer = go.AddComponent<MeshRenderer>(material);
        renderer->isStatic = true;
        return *renderer;
    }

    // One frame's gathering, as the render system does it.
    std::vector<MeshDraw> Gather()
    {
        std::vector<MeshDraw> draws;
        batcher.Begin();
        // Takes every renderer the world returns and does no culling or filtering of its own.
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
            batcher.Add(*r, *r->GetMesh(), r->GetTransform().LocalToWorld());
        batcher.End(draws);
        return draws;
    }

    World world;
    StaticBatcher batcher;
    MaterialPtr stone = std::make_shared<Material>("Stone");
    MaterialPtr grass = std::make_shared<Material>("Grass");
};

TEST_F(StaticBatcherTest, MergesPerMaterialAndChunkInWorldSpace)
{
    Add(stone, {1, 0.5f, 1});
    Add(stone, {3, 0.5f, 2});  // same chunk and material as the first
    Add(grass, {2, 0.5f, 2});  // same chunk, other material
    Add(stone, {1, 0.5f, 40}); // another chunk
    const std::vector<MeshDraw> draws = Gather();
    ASSERT_EQ(draws.size(), 3u);
    // Four pieces went in though three draws came out: this counts what was merged, not what is
    // drawn.
    EXPECT_EQ(batcher.MergedSlots(), 4);
    std::size_t triangles = 0;
    for (const MeshDraw& draw : draws)
    {
        // The vertices are already in world space, so any other matrix would move them a second
        // time.
        EXPECT_EQ(draw.localToWorld, glm::mat4(1.0f));
        triangles += draw.mesh->TriangleCount();
        // Bounds are those of the world-space geometry.
        EXPECT_EQ(draw.worldBounds, draw.mesh->LocalBounds());
    }
    // Merging may neither lose nor double a triangle.
    EXPECT_EQ(triangles, 4 * Primitives::Box()->TriangleCount());
    // Two draws use the stone material. The piece at z = 40 begins at 39.5, so the limit of 10
    // leaves only the pair near the origin.
    const MeshDraw& pair = *std::find_if(draws.begin(), draws.end(),
                                         [&](const MeshDraw& d)
                                         { return d.material == stone.get() && d.worldBounds.Min().z < 10; });
    // Boxes of size 1 at x = 1 and x = 3 reach from 1 - 0.5 = 0.5 to 3 + 0.5 = 3.5.
    EXPECT_NEAR(pair.worldBounds.Min().x, 0.5f, 1e-5f);
    EXPECT_NEAR(pair.worldBounds.Max().x, 3.5f, 1e-5f);
}

TEST_F(StaticBatcherTest, LongPiecesAreSplitIntoChunks)
{
    GameObject& go = world.CreateObject("Ground");
    go.AddComponent<MeshFilter>(Primitives::Plane({10.0f, 64.0f}, 8));
    go.AddComponent<MeshRenderer>(stone)->isStatic = true;
    // Set before the first Gather, so the ground is split by this size from the start.
    batcher.SetChunkSize(16.0f);
    const std::vector<MeshDraw> draws = Gather();
    EXPECT_GE(draws.size(), 4u); // 64 long in 16 chunks
    for (const MeshDraw& draw : draws)
        EXPECT_LE(draw.worldBounds.Size().z, 16.0f + 8.0f + 1e-3f); // a row of triangles at most over
}

TEST_F(StaticBatcherTest, MirroredPiecesKeepTheirFrontFaces)
{
    const glm::vec3 centre(5.0f, 5.0f, 5.0f); // well inside one chunk
    // A negative scale on one axis turns the winding of each triangle around, so the merge has to
    // swap the index order back.
    Add(stone, centre, {-1.0f, 1.0f, 1.0f});
    const std::vector<MeshDraw> draws = Gather();
    ASSERT_EQ(draws.size(), 1u);
    const Mesh& mesh = *draws[0].mesh;
    const std::vector<Vertex>& v = mesh.Vertices();
    const std::vector<std::uint32_t>& i = mesh.Indices();
    for (std::size_t t = 0; t < i.size(); t += 3)
    {
        // The cross product of two edges points to the side the winding makes the front.
        const glm::vec3 face =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        EXPECT_GT(glm::dot(face, v[i[t]].normal), 0.0f) << "triangle " << t / 3;
        // Checked against the position as well: if winding and normals were both flipped, they
        // would still agree with each other and the check above would pass.
        EXPECT_GT(glm::dot(face, v[i[t]].position - centre), 0.0f) << "faces inwards: " << t / 3;
    }
}

TEST_F(StaticBatcherTest, RebuildsOnlyWhatChanged)
{
    MeshRenderer& a = Add(stone, {1, 0.5f, 1});
    Add(grass, {1, 0.5f, 1});
    Gather();
    const std::uint64_t first = batcher.Rebuilds();
    // Two boxes in one place but with two materials, so two sets are built.
    EXPECT_EQ(first, 2u);

    Gather();
    // A colour belongs to the material, not to the merged vertices, so it must not cost a rebuild.
    stone->SetColor(Color(1, 0, 0));
    Gather();
    EXPECT_EQ(batcher.Rebuilds(), first) << "nothing moved: no rebuild";

    a.Owner().GetTransform().SetPosition({2, 0.5f, 1});
    std::vector<MeshDraw> draws = Gather();
    // The grass set shares the chunk but not the material, so it stays as it was.
    EXPECT_EQ(batcher.Rebuilds(), first + 1) << "only the stone set";
    const auto stoneDraw = std::find_if(draws.begin(), draws.end(),
                                        [&](const MeshDraw& d) { return d.material == stone.get(); });
    ASSERT_NE(stoneDraw, draws.end());
    EXPECT_NEAR(stoneDraw->worldBounds.Center().x, 2.0f, 1e-5f);

    // A renderer's own material copy moves it to a set of its own.
    a.GetMaterial();
    draws = Gather();
    // One draw is the grass, the other the renderer's own copy of the stone.
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_TRUE(std::none_of(draws.begin(), draws.end(),
                             [&](const MeshDraw& d) { return d.material == stone.get(); }))
        << "the unused set is let go";

    a.Owner().SetActive(false); // the render system leaves inactive renderers out
    draws.clear();
    // A frame without any Add stands for all renderers being left out. End must not hand out the
    // sets of the frame before.
    batcher.Begin();
    batcher.End(draws);
    EXPECT_TRUE(draws.empty());
}

} // namespace
