// Static batching and the shadow pass, seen in the pixels of the sample scene.
#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using Engine::Color;
using TestSupport::PixelFixture;

class StaticBatchingPixelTest : public PixelFixture
{
protected:
    void SetUp() override
    {
        PixelFixture::SetUp();
        for (Engine::MeshRenderer* r : {scene.ground.Get(), scene.boxA.Get(), scene.boxB.Get()})
            r->isStatic = true;
    }

    // Pixels whose colour differs by more than a rounding step.
    static int DifferentPixels(const Engine::Image& a, const Engine::Image& b)
    {
        int count = 0;
        for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 8)
                {
                    ++count;
                    break;
                }
        return count;
    }

    static char Dominant(const Color& c)
    {
        return c.r > c.g + 0.2f && c.r > c.b + 0.2f   ? 'r'
               : c.g > c.r + 0.2f && c.g > c.b + 0.2f ? 'g'
               : c.b > c.r + 0.2f && c.b > c.g + 0.2f ? 'b'
                                                      : '?';
    }

    glm::vec3 TopA() const { return scene.boxA->Owner().GetTransform().Position() + glm::vec3(0, 0.5f, 0); }
    glm::vec3 TopB() const { return scene.boxB->Owner().GetTransform().Position() + glm::vec3(0, 0.6f, 0); }

    void Settle() { Frames(static_cast<int>(Engine::SampleScene::cParticleLifetime * 60.0f) + 10); }
};

TEST_F(StaticBatchingPixelTest, MergedDrawingLooksLikeSeparateDrawing)
{
    Settle();
    const Engine::StaticBatcher& batcher = renderSystem->Batcher();
    EXPECT_EQ(batcher.MergedSlots(), 3);
    EXPECT_GE(batcher.BatchDraws(), 2); // the ground is split into chunks, boxes share a material
    const Engine::Image merged = frame;

    renderSystem->SetStaticBatching(false);
    Frames(1);
    // Edges may land a pixel apart (positions are transformed before, not in,
    // the vertex shader); surfaces, lighting and shadows must match.
    EXPECT_LT(DifferentPixels(merged, frame), merged.width * merged.height / 200);
    EXPECT_LT(Luminance(At(scene.shadowedGroundPoint)), Luminance(At(scene.litGroundPoint)) * 0.75f);
}

TEST_F(StaticBatchingPixelTest, SharedAndOwnMaterialsStillRecolour)
{
    Settle();
    const std::uint64_t built = renderSystem->Batcher().Rebuilds();
    scene.objectMaterial->SetColor(Color(0.1f, 0.1f, 1.0f));
    Frames(1);
    EXPECT_EQ(Dominant(At(TopA())), 'b');
    EXPECT_EQ(Dominant(At(TopB())), 'b');
    EXPECT_EQ(renderSystem->Batcher().Rebuilds(), built) << "a recolour needs no new geometry";

    scene.boxA->GetMaterial()->SetColor(Color(1.0f, 0.1f, 0.1f));
    Frames(1);
    EXPECT_EQ(Dominant(At(TopA())), 'r');
    EXPECT_EQ(Dominant(At(TopB())), 'b');
}

TEST_F(StaticBatchingPixelTest, SwitchedOffOrMovedStaticObjectsFollow)
{
    auto distance = [](const Color& a, const Color& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    Settle();
    const glm::vec3 oldTop = TopA();
    const Color box = At(oldTop);
    scene.boxA->Owner().SetActive(false);
    Frames(1);
    const Color behind = At(oldTop);
    EXPECT_GT(distance(box, behind), 0.15f) << "box A still drawn after switching it off";

    scene.boxA->Owner().SetActive(true);
    scene.boxA->Owner().GetTransform().SetPosition({-3.0f, 0.5f, 6.5f});
    Frames(1);
    EXPECT_LT(distance(At(TopA()), box), 0.1f) << "box A not drawn where it moved";
    EXPECT_LT(distance(At(oldTop), behind), 0.1f) << "box A still drawn where it was";
}

// A one-sided quad culls its back as it is drawn; facing the light it must
// still throw a shadow, so the shadow pass keeps the faces towards the light.
TEST_F(StaticBatchingPixelTest, OneSidedCasterFacingTheLightThrowsAShadow)
{
    Engine::Light* light = runtime->GetWorld().FindObjectOfType<Engine::Light>();
    ASSERT_NE(light, nullptr);
    const glm::vec3 toGround = glm::normalize(light->GetTransform().Forward());
    const glm::vec3 groundPoint(-4.0f, 0.0f, 10.0f);
    Engine::GameObject& quad = runtime->GetWorld().CreateObject("Quad");
    quad.GetTransform().SetPosition(groundPoint - toGround * 3.0f);
    quad.GetTransform().SetForward(toGround); // the quad's front looks back along -z: at the light
    quad.AddComponent<Engine::MeshFilter>(Engine::Primitives::Quad({1.5f, 1.5f}));
    quad.AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Material>("Quad"));
    Settle();
    const float shadowed = Luminance(At(groundPoint));
    quad.SetActive(false);
    Frames(1);
    const float lit = Luminance(At(groundPoint));
    EXPECT_LT(shadowed, lit * 0.75f) << "shadowed " << shadowed << " lit " << lit;
}

} // namespace
