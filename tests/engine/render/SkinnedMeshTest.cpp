// Rigidly skinned meshes: their parts, and what the render system hands the
// renderer for them (bones, bounds, level of detail, blob or real shadow).
#include "engine/app/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/FailureRecorder.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace Engine;

// Two boxes end to end: bone 0 the lower, bone 1 the upper, each in its
// bone's own space (both centred on their bone).
MeshPtr TwoBoneMesh(const std::string& name, float size = 0.5f)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<BonePart> parts;
    for (int bone = 0; bone < 2; ++bone)
    {
        const MeshPtr box = Primitives::Box(glm::vec3(size));
        // Taken before the insert, so it is the number of vertices already there. The box's own
        // indices start at 0 and need this offset to reach its vertices in the joined list.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), box->Vertices().begin(), box->Vertices().end());
        BonePart part;
        part.bone = bone;
        // Read before this box's indices are appended, so the parts lie end to end and share no
        // vertex.
        part.indexStart = static_cast<std::uint32_t>(indices.size());
        part.indexCount = static_cast<std::uint32_t>(box->Indices().size());
        for (std::uint32_t i : box->Indices())
            indices.push_back(base + i);
        parts.push_back(part);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetData(std::move(vertices), std::move(indices));
    // The parts have to follow SetData: they are ranges in the mesh's index list, and setting
    // geometry drops the parts it had.
    EXPECT_TRUE(mesh->SetBoneParts(std::move(parts)));
    return mesh;
}

TEST(SkinnedMeshTest, BonePartsNameEachVertexsBoneAndRefuseOverlaps)
{
    const MeshPtr mesh = TwoBoneMesh("Two");
    ASSERT_TRUE(mesh->IsSkinned());
    EXPECT_EQ(mesh->BoneCount(), 2);
    ASSERT_EQ(mesh->VertexBones().size(), mesh->Vertices().size());
    EXPECT_EQ(mesh->VertexBones().front(), 0);
    EXPECT_EQ(mesh->VertexBones().back(), 1);
    // The box is 0.5 wide and the bounds are in the bone's own space, so the size is that of the
    // box alone.
    EXPECT_NEAR(mesh->BoneParts()[1].bounds.Size().x, 0.5f, 1e-5f);

    struct Case
    {
        const char* what;
        std::vector<BonePart> parts;
        const char* message;
    };
    const auto count = static_cast<std::uint32_t>(mesh->Indices().size());
    // Each case breaks one rule. In the first, bone 0 takes the first half of the indices and bone
    // 1 claims the first six of them again. The second runs one triangle past the end. In the
    // third, 300 is above 255, the largest number a byte holds.
    const std::vector<Case> cases = {
        {"a vertex in two bones", {{0, 0, count / 2, {}}, {1, 0, 6, {}}}, "belongs to bones"},
        {"past the index list", {{0, 0, count + 3, {}}}, "runs past"},
        {"a bone a byte cannot name", {{300, 0, 6, {}}}, "addresses bone 300"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so a message from an earlier case cannot satisfy this one.
        TestSupport::FailureRecorder failures;
        const MeshPtr copy = TwoBoneMesh("Copy");
        EXPECT_FALSE(copy->SetBoneParts(c.parts)) << c.what;
        EXPECT_TRUE(failures.Saw(c.message)) << c.what;
        // SetBoneParts has to check the whole list before it replaces anything, or a refused call
        // would leave the mesh half changed.
        EXPECT_EQ(copy->BoneCount(), 2) << c.what << ": the earlier parts stay";
    }
    // New geometry drops the parts.
    const MeshPtr plain = TwoBoneMesh("Plain");
    // The same vertices and indices go back in, so it is the call itself that drops the parts, not
    // a difference in the data.
    plain->SetData(plain->Vertices(), plain->Indices());
    EXPECT_FALSE(plain->IsSkinned());
    EXPECT_TRUE(plain->VertexBones().empty());
}

// A small scene run through whole frames: a sun, a camera six units back and a character at x = 1
// with a chain of two bones. The tests change quality, camera or pose, run a frame and then read
// the draw list it left in the render system.
class SkinnedGatherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime.SetRender(&render);
        GameObject& sun = world().CreateObject("Sun");
        sun.GetTransform().SetForward({0.3f, -1.0f, 0.2f});
        sun.AddComponent<Light>();
        GameObject& eye = world().CreateObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 1.0f, -6.0f});
        camera = eye.AddComponent<Camera>();

        GameObject& character = world().CreateObject("Character");
        character.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        GameObject& lower = world().CreateObject("Lower", &character.GetTransform());
        lower.GetTransform().SetLocalPosition({0.0f, 0.25f, 0.0f});
        // Upper hangs from Lower, so its offset adds to its parent's: 0.25 + 0.5 puts it 0.75
        // above the character.
        GameObject& upper = world().CreateObject("Upper", &lower.GetTransform());
        upper.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        skinned = character.AddComponent<SkinnedMeshRenderer>();
        // The order has to match the bone numbers in the mesh's parts: entry 0 is the lower box,
        // entry 1 the upper.
        skinned->bones = {lower.GetRef(), upper.GetRef()};
        // All three levels have the same shape and size, so the bounds do not depend on the level
        // picked; the tests tell the levels apart by mesh pointer.
        skinned->lods = {TwoBoneMesh("Fine", 0.5f), TwoBoneMesh("Medium", 0.5f), TwoBoneMesh("Coarse", 0.5f)};
        skinned->SetSharedMaterial(std::make_shared<Material>("Body"));
        bones = {&lower, &upper};
    }

    World& world() { return runtime.GetWorld(); }
    // Finds the first draw that has bones, or null when the character was not drawn. The result
    // belongs to the last gathered frame, so fetch it again after each RunFrame.
    const MeshDraw* Draw() const
    {
        for (const MeshDraw& draw : render.LastDrawList().meshes)
            if (draw.boneCount > 0)
                return &draw;
        return nullptr;
    }

    Runtime runtime;
    NullRenderer renderer;
    // Members are built in the order they are declared, so the renderer has to stand above the
    // render system that is constructed from it.
    RenderSystem render{renderer};
    Camera* camera = nullptr;
    SkinnedMeshRenderer* skinned = nullptr;
    std::vector<GameObject*> bones;
};

TEST_F(SkinnedGatherTest, OneDrawWithTheBonesAndBoundsOfThePose)
{
    render.SetQualityLevel(2); // High: the full level, real shadows
    runtime.RunFrame(1.0f / 60.0f);
    const MeshDraw* draw = Draw();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->boneCount, 2u);
    EXPECT_EQ(draw->mesh, skinned->lods[0].get());
    EXPECT_TRUE(draw->castShadows);
    EXPECT_TRUE(render.LastDrawList().sprites.empty());
    // One list holds the matrices of the frame; a draw finds its own from boneStart on, in the
    // order of its bones.
    const std::vector<glm::mat4>& matrices = render.LastDrawList().boneMatrices;
    // Bone space to the character's space: the upper bone sits 0.75 up.
    EXPECT_NEAR(matrices[draw->boneStart + 1][3].y, 0.75f, 1e-5f);

    // Bend the upper bone away: the bounds follow the pose.
    bones[1]->GetTransform().SetLocalPosition({2.0f, 0.5f, 0.0f});
    runtime.RunFrame(1.0f / 60.0f);
    ASSERT_NE(Draw(), nullptr);
    // The character stands at x = 1, the bone is 2 further out and half of the 0.5 box adds 0.25,
    // so the right edge is at 3.25.
    EXPECT_NEAR(Draw()->worldBounds.Max().x, 1.0f + 2.0f + 0.25f, 1e-4f);
}

TEST_F(SkinnedGatherTest, QualityPicksTheLevelAndTheShadow)
{
    struct Case
    {
        int quality;
        float cameraDistance;
        int lod;
        bool realShadow;
    };
    // Medium never takes the full level; far away every quality goes coarse.
    const Case cases[] = {{2, 6.0f, 0, true}, {1, 6.0f, 1, false}, {1, 60.0f, 2, false}, {2, 60.0f, 2, true}};
    // All cases run in one scene, one after another, so each also shows that quality and distance
    // are picked up afresh on the next frame.
    for (const Case& c : cases)
    {
        render.SetQualityLevel(c.quality);
        // The character stands at z = 0, so the camera's distance is nearly all along z.
        camera->GetTransform().SetPosition({0.0f, 1.0f, -c.cameraDistance});
        runtime.RunFrame(1.0f / 60.0f);
        const MeshDraw* draw = Draw();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->mesh, skinned->lods[static_cast<std::size_t>(c.lod)].get())
            << "quality " << c.quality << " at " << c.cameraDistance;
        EXPECT_EQ(draw->castShadows, c.realShadow) << "quality " << c.quality;
        // A blob under the feet instead of the real shadow.
        EXPECT_EQ(render.LastDrawList().sprites.size(), c.realShadow ? 0u : 1u) << "quality " << c.quality;
        // The sprite list may only be indexed in this branch; with a real shadow it is empty.
        if (!c.realShadow)
        {
            // The blob has to lie between 0.01 and 0.05 above the ground.
            EXPECT_NEAR(render.LastDrawList().sprites[0].position.y, 0.03f, 0.02f);
        }
    }
}

TEST_F(SkinnedGatherTest, AMeshWithMoreBonesThanTheRendererHasIsNotDrawn)
{
    // One bone is left while the mesh has parts for two. There is no matrix for bone 1, so the
    // whole mesh is left out rather than drawn in part.
    skinned->bones.pop_back();
    runtime.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Draw(), nullptr);
}

} // namespace
