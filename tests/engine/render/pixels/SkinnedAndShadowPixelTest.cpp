// Skinned meshes in the pixels (one draw, and part by part when they have
// more bones than one draw takes), the kept shadow map of static casters
// under moving ones, and multisampling a driver refuses.
#include "tests/engine/render/pixels/PixelFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/backend/GlShaderSources.h"
#include "engine/render/backend/GlTargets.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Engine::Color;
using TestSupport::PixelFixture;

bool IsRed(const Color& c)
{
    return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f;
}

class SkinnedAndShadowPixelTest : public PixelFixture
{
protected:
    // A row of `boneCount` bones left to right in front of the camera, each
    // with a red cube of its own in one skinned mesh.
    Engine::SkinnedMeshRenderer* MakeRow(int boneCount)
    {
        Engine::World& world = runtime->GetWorld();
        Engine::GameObject& root = world.CreateObject("Row");
        root.GetTransform().SetPosition({0.0f, 1.2f, 4.0f});
        std::vector<Engine::Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Engine::BonePart> parts;
        auto* skinned = root.AddComponent<Engine::SkinnedMeshRenderer>();
        const Engine::MeshPtr cube = Engine::Primitives::Box(glm::vec3(0.12f));
        for (int b = 0; b < boneCount; ++b)
        {
            Engine::GameObject& bone = world.CreateObject("Bone " + std::to_string(b), &root.GetTransform());
            // All bones start on the left; the mesh is moved by them alone.
            bone.GetTransform().SetLocalPosition({-1.5f + 3.0f * b / (boneCount - 1), 0.0f, 0.0f});
            skinned->bones.push_back(bone.GetRef());
            const auto base = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), cube->Vertices().begin(), cube->Vertices().end());
            parts.push_back({b,
                             static_cast<std::uint32_t>(indices.size()),
                             static_cast<std::uint32_t>(cube->Indices().size()),
                             {}});
            for (std::uint32_t i : cube->Indices())
                indices.push_back(base + i);
        }
        auto mesh = std::make_shared<Engine::Mesh>("Row");
        mesh->SetData(std::move(vertices), std::move(indices));
        EXPECT_TRUE(mesh->SetBoneParts(std::move(parts)));
        skinned->lods = {mesh};
        auto material = std::make_shared<Engine::Material>("Red", Engine::BuiltinShader::Unlit);
        material->SetColor(Color(1.0f, 0.0f, 0.0f));
        skinned->SetSharedMaterial(material);
        return skinned;
    }

    bool CubeShows(const Engine::SkinnedMeshRenderer& row, int bone) const
    {
        return IsRed(At(row.bones[static_cast<std::size_t>(bone)]->GetTransform().Position()));
    }
};

TEST_F(SkinnedAndShadowPixelTest, EveryBonesPartIsDrawnWhereItsBoneIsInOneDrawOrPartByPart)
{
    for (const int boneCount : {3, Engine::GlShaderSources::cMaxSkinBones + 8})
    {
        SCOPED_TRACE(testing::Message() << boneCount << " bones");
        TestSupport::LogCapture log;
        Engine::SkinnedMeshRenderer* row = MakeRow(boneCount);
        Frames(2);
        for (int bone : {0, boneCount / 2, boneCount - 1})
            EXPECT_TRUE(CubeShows(*row, bone)) << "bone " << bone;
        // Moving one bone moves its part alone.
        Engine::Transform& last = row->bones.back()->GetTransform();
        const glm::vec3 before = last.Position();
        last.SetPosition(before + glm::vec3(0.0f, 0.6f, 0.0f));
        Frames(2);
        EXPECT_TRUE(CubeShows(*row, boneCount - 1));
        EXPECT_FALSE(IsRed(At(before))) << "the part stayed behind";
        EXPECT_TRUE(CubeShows(*row, 0));
        const auto warnings = log.Texts(Engine::Log::ELevel::Warning);
        const bool fellBack = std::any_of(warnings.begin(), warnings.end(),
                                          [](const std::string& line)
                                          { return line.find("drawn one by one") != std::string::npos; });
        EXPECT_EQ(fellBack, boneCount > Engine::GlShaderSources::cMaxSkinBones);
        row->Owner().SetActive(false);
    }
}

// The ground and a box are static (their shadows come from the kept map);
// a small moving caster's shadow must follow it over them every frame.
TEST_F(SkinnedAndShadowPixelTest, MovingCastersShadowFollowsItOverTheKeptStaticShadows)
{
    for (Engine::MeshRenderer* r : {scene.ground.Get(), scene.boxA.Get(), scene.boxB.Get()})
        r->isStatic = true;
    Engine::Light* light = runtime->GetWorld().FindObjectOfType<Engine::Light>();
    ASSERT_NE(light, nullptr);
    const glm::vec3 toGround = glm::normalize(light->GetTransform().Forward());
    const glm::vec3 first(-4.0f, 0.0f, 10.0f);
    const glm::vec3 second(-4.0f, 0.0f, 13.0f);
    Engine::GameObject& ball = runtime->GetWorld().CreateObject("Ball");
    ball.AddComponent<Engine::MeshFilter>(Engine::Primitives::Sphere(0.8f));
    ball.AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Material>("Ball"));
    auto shadowedAt = [&](const glm::vec3& ground)
    {
        const float here = Luminance(At(ground));
        const float beside = Luminance(At(ground + glm::vec3(2.5f, 0.0f, 0.0f)));
        return here < beside * 0.8f;
    };
    ball.GetTransform().SetPosition(first - toGround * 2.5f);
    Frames(5);
    const float staticShadow = Luminance(At(scene.shadowedGroundPoint));
    EXPECT_TRUE(shadowedAt(first));
    EXPECT_FALSE(shadowedAt(second));
    for (int frame = 0; frame < 3; ++frame)
    {
        ball.GetTransform().SetPosition((frame % 2 == 0 ? second : first) - toGround * 2.5f);
        Frames(1);
        EXPECT_EQ(shadowedAt(second), frame % 2 == 0) << "frame " << frame;
        EXPECT_EQ(shadowedAt(first), frame % 2 != 0) << "frame " << frame;
        EXPECT_NEAR(Luminance(At(scene.shadowedGroundPoint)), staticShadow, 0.03f) << "frame " << frame;
    }
    // A static caster switched off takes its shadow with it.
    scene.boxA->Owner().SetActive(false);
    scene.boxB->Owner().SetActive(false);
    Frames(1);
    EXPECT_GT(Luminance(At(scene.shadowedGroundPoint)), staticShadow + 0.05f);
}

TEST_F(SkinnedAndShadowPixelTest, RefusedMultisamplingFallsBackOnceAndIsNotAskedForAgain)
{
    window->MakeCurrent();
    TestSupport::LogCapture log;
    Engine::GlTargets targets;
    targets.RefuseMsaaForTesting(true);
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_FALSE(targets.EnsureMsaa(4, {540, 960}));
        EXPECT_FALSE(targets.HasMsaa());
    }
    EXPECT_EQ(targets.MsaaBuilds(), 1);
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Error).size(), 1u);
    // Another size is worth one more try; a driver that now accepts it gets
    // its target.
    targets.RefuseMsaaForTesting(false);
    EXPECT_TRUE(targets.EnsureMsaa(4, {270, 480}));
    EXPECT_TRUE(targets.HasMsaa());
    EXPECT_TRUE(targets.EnsureMsaa(4, {270, 480}));
    EXPECT_EQ(targets.MsaaBuilds(), 2);
    targets.DestroyAll();
}

} // namespace
