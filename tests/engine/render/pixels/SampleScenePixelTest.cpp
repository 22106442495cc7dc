/*
 * Checks the drawn sample scene by the colours of its pixels: sky, shadow, laser, particles,
 * shared materials and quality levels. A test first lets the opening burst die out with Settle
 * when particles could cover what it samples. It then changes an object, a light or a setting,
 * draws at least one more frame and compares colours at known world points or fixed pixels.
 * Comparing before with after, or one point with another, shows that the effect itself made the
 * difference.
 */
#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/particles/ParticleSystem.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Color;
using TestSupport::PixelFixture;

class SampleScenePixelTest : public PixelFixture
{
protected:
    // Lets the opening burst die out so it covers nothing.
    void Settle() { Frames(static_cast<int>(Engine::SampleScene::cParticleLifetime * 60.0f) + 10); }

    static int CountParticlePixels(const Engine::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
            {
                const Color c = image.PixelAt(x, y);
                // Counts a pixel when green leads both other channels by more than 0.35: (0.2,
                // 0.9, 0.3) leads by 0.6 and counts, (0.5, 0.7, 0.4) leads by 0.2 and does not.
                if (c.g - std::max(c.r, c.b) > 0.35f)
                    ++count;
            }
        }
        return count;
    }
};

TEST_F(SampleScenePixelTest, SkyColourFillsTheTopOfTheScreen)
{
    Settle();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // Samples near the left edge, in the middle and near the right edge of the 540 columns, so a
    // sky that covers only part of the width fails.
    for (int x : {10, 270, 530})
    {
        const Color top = frame.PixelAt(x, 4);
        EXPECT_NEAR(top.r, Engine::SampleScene::cSkyColor.r, 0.03f) << "x " << x;
        EXPECT_NEAR(top.g, Engine::SampleScene::cSkyColor.g, 0.03f) << "x " << x;
        EXPECT_NEAR(top.b, Engine::SampleScene::cSkyColor.b, 0.03f) << "x " << x;
    }
}

TEST_F(SampleScenePixelTest, ShadowIsDarkerThanLitGroundBesideIt)
{
    Settle();
    const float shadowed = Luminance(At(scene.shadowedGroundPoint));
    const float lit = Luminance(At(scene.litGroundPoint));
    // The limit is relative: if the lit ground reads 0.6, the shadowed point must be below 0.45.
    EXPECT_LT(shadowed, lit * 0.75f) << "shadowed " << shadowed << " lit " << lit;

    // Without the light's shadows the two points look alike.
    for (Engine::Light* light : runtime->GetWorld().FindObjectsOfType<Engine::Light>())
        light->shadows = false;
    Frames(1);
    // This rules out that the first point was dark for another reason, such as the ground's own
    // colour.
    EXPECT_NEAR(Luminance(At(scene.shadowedGroundPoint)), Luminance(At(scene.litGroundPoint)), 0.05f);
}

TEST_F(SampleScenePixelTest, LaserColourAlongTheLine)
{
    Settle();
    const std::vector<glm::vec3> points = scene.laser->WorldPoints();
    ASSERT_EQ(points.size(), 2u);
    // Each t is a fraction of the way from the first end of the line to the second, so the colour
    // is checked along a stretch and not at one lucky spot.
    for (float t : {0.1f, 0.25f, 0.4f})
    {
        const Color c = At(points[0] + (points[1] - points[0]) * t);
        EXPECT_GT(c.r, 0.8f) << "t " << t;
        EXPECT_LT(c.g, 0.25f) << "t " << t;
        EXPECT_LT(c.b, 0.25f) << "t " << t;
    }
    // Switched off, the line is gone.
    scene.laser->Owner().SetActive(false);
    Frames(1);
    const Color off = At(points[0] + (points[1] - points[0]) * 0.25f);
    // Whatever lies behind the line may have any colour, so it is enough that one of the three
    // laser conditions no longer holds.
    EXPECT_FALSE(off.r > 0.8f && off.g < 0.25f && off.b < 0.25f);
}

TEST_F(SampleScenePixelTest, ParticlesShowAfterTheBurstAndAreGoneAfterTheirLifetime)
{
    // Three frames are 0.05 seconds, so the burst has started and its particles are still there.
    Frames(3);
    EXPECT_GT(scene.burst->ParticleCount(), 0u);
    EXPECT_GT(CountParticlePixels(frame), 30);
    // Runs the particle lifetime at 60 frames a second plus ten frames of slack, on top of the
    // three already drawn.
    Settle();
    EXPECT_EQ(scene.burst->ParticleCount(), 0u);
    EXPECT_FALSE(scene.burst->IsAlive());
    EXPECT_EQ(CountParticlePixels(frame), 0);
}

TEST_F(SampleScenePixelTest, OwnMaterialRecoloursOneObjectSharedRecoloursAll)
{
    Settle();
    const glm::vec3 topA = scene.boxA->Owner().GetTransform().Position() + glm::vec3(0, 0.5f, 0);
    const glm::vec3 topB = scene.boxB->Owner().GetTransform().Position() + glm::vec3(0, 0.6f, 0);
    // A channel must lead both others by more than 0.2 to win: (0.1, 0.1, 1.0) gives 'b', while
    // (0.5, 0.45, 0.1) gives '?'. The margin leaves room for shading.
    auto dominant = [](const Color& c)
    {
        return c.r > c.g + 0.2f && c.r > c.b + 0.2f   ? 'r'
               : c.g > c.r + 0.2f && c.g > c.b + 0.2f ? 'g'
               : c.b > c.r + 0.2f && c.b > c.g + 0.2f ? 'b'
                                                      : '?';
    };

    // Both boxes still use this one material, so a single change must show on both.
    scene.objectMaterial->SetColor(Color(0.1f, 0.1f, 1.0f));
    Frames(1);
    EXPECT_EQ(dominant(At(topA)), 'b');
    EXPECT_EQ(dominant(At(topB)), 'b');

    // Asking box A for its material splits it off from the shared one, so red reaches box A alone.
    scene.boxA->GetMaterial()->SetColor(Color(1.0f, 0.1f, 0.1f));
    EXPECT_NE(scene.boxA->SharedMaterial(), scene.objectMaterial);
    Frames(1);
    EXPECT_EQ(dominant(At(topA)), 'r');
    EXPECT_EQ(dominant(At(topB)), 'b');

    // After the split, a change to the shared material must reach box B and leave box A red.
    scene.objectMaterial->SetColor(Color(0.1f, 1.0f, 0.1f));
    Frames(1);
    EXPECT_EQ(dominant(At(topA)), 'r');
    EXPECT_EQ(dominant(At(topB)), 'g');
}

TEST_F(SampleScenePixelTest, QualityLevelsSwitchWhileRunning)
{
    for (int level = 0; level < renderSystem->Quality().LevelCount(); ++level)
    {
        renderSystem->SetQualityLevel(level);
        // Draws many frames at the new level before sampling, and on the first pass also lets the
        // burst die out.
        Settle();
        EXPECT_NEAR(frame.PixelAt(270, 4).b, Engine::SampleScene::cSkyColor.b, 0.03f)
            << renderSystem->Quality().LevelName(level);
        // Shadows must stay visible at each level, with a slightly looser limit than the 0.75 of
        // the shadow test above.
        EXPECT_LT(Luminance(At(scene.shadowedGroundPoint)), Luminance(At(scene.litGroundPoint)) * 0.8f)
            << renderSystem->Quality().LevelName(level);
    }
}

} // namespace
