/*
 * Runs tweens on materials, lines and sprites through real Runtime frames and compares the values
 * half way and at the end. The fixture attaches a TweenManager to the runtime and fixes the frame
 * time at 0.01 s, so frame counts translate directly into tween time. Both tests end with
 * lifetime: a tween must vanish once its material is released or its object is destroyed.
 */
#include "engine/render/RenderTweens.h"
#include "engine/app/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Color;

// Checks the four channels separately; the label tells which of several calls in a test failed.
void ExpectColor(const Color& actual, const Color& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// The runtime is given the address of tweens, so tweens is declared first and therefore destroyed
// last. TearDown also detaches it before either member goes away.
class RenderTweensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime.SetTweens(&tweens);
        runtime.GetTime().SetFixedFrameDelta(0.01f);
    }
    void TearDown() override { runtime.SetTweens(nullptr); }
    // Ten frames are 0.1 s, half of the 0.2 s tweens used here.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.01f);
    }

    Engine::TweenManager tweens;
    Engine::Runtime runtime;
};

TEST_F(RenderTweensTest, MaterialColoursAndFloatsByPropertyName)
{
    auto material = std::make_shared<Engine::Material>("Enemy");
    // Sets the starting value: half way from 0.2 to 0.6 is 0.4. _RimMax is never set and so starts
    // from its default.
    material->SetFloat("_RimMin", 0.2f);
    auto shared = material; // a second renderer holding the same material
    Engine::TweenMaterialColor(tweens, material, "_EmissionColor", {1.0f, 0.5f, 0.0f, 1.0f}, 0.2f)
        .SetEase(Engine::EEase::Linear);
    Engine::TweenMaterialFloat(tweens, material, "_RimMin", 0.6f, 0.2f).SetEase(Engine::EEase::Linear);
    Engine::TweenMaterialFloat(tweens, material, "_RimMax", 0.0f, 0.2f).SetEase(Engine::EEase::Linear);
    // This tween and the next set no easing, so they are checked only at their end, where the
    // curve no longer matters.
    Engine::TweenMaterialColor(tweens, material, Color{0.0f, 0.0f, 1.0f, 1.0f}, 0.2f);
    Engine::TweenMaterialAlpha(tweens, material, "_RimColor", 0.8f, 0.2f);
    Frames(10);
    // Half way: from the defaults the shaders read (black emission, rim max 1).
    ExpectColor(material->GetColor("_EmissionColor"), {0.5f, 0.25f, 0.0f, 1.0f}, "emission half way");
    EXPECT_NEAR(material->GetFloat("_RimMin"), 0.4f, 1e-4f);
    EXPECT_NEAR(material->GetFloat("_RimMax"), 0.5f, 1e-4f);
    // 21 frames in total, one more than 0.2 s needs, so rounding cannot leave a tween just short
    // of its end.
    Frames(11);
    ExpectColor(shared->GetColor("_EmissionColor"), {1.0f, 0.5f, 0.0f, 1.0f}, "every holder sees it");
    EXPECT_NEAR(shared->GetFloat("_RimMin"), 0.6f, 1e-5f);
    EXPECT_NEAR(shared->GetFloat("_RimMax"), 0.0f, 1e-5f);
    ExpectColor(material->GetColor(), {0.0f, 0.0f, 1.0f, 1.0f}, "main colour");
    EXPECT_NEAR(material->GetColor("_RimColor").a, 0.8f, 1e-5f);
    EXPECT_FALSE(tweens.IsTweening(material.get()));

    // Killed by the material, and dropped (without keeping it) once it is gone.
    Engine::TweenMaterialFloat(tweens, material, "_RimMin", 0.0f, 1.0f);
    EXPECT_EQ(tweens.KillTweensOf(material.get()), 1);
    std::weak_ptr<Engine::Material> watch = material;
    Engine::TweenMaterialFloat(tweens, material, "_RimMin", 0.0f, 1.0f);
    // Both owners have to let go; while shared still pointed to the material, watch could not
    // expire.
    material.reset();
    shared.reset();
    EXPECT_TRUE(watch.expired()) << "the tween does not hold the material";
    // The manager gets frames in which to notice that the target is gone.
    Frames(2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(RenderTweensTest, LineAndSpriteColoursDieWithTheirObject)
{
    Engine::GameObject& laser = runtime.GetWorld().CreateObject("Laser");
    auto* line = laser.AddComponent<Engine::LineRenderer>();
    line->SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    // Half way, the start colour lies between (1, 1, 1, 1) and (1, 0, 0, 1), which is (1, 0.5,
    // 0.5, 1). The far end also fades in, its alpha going from 0 to 0.5.
    Engine::TweenLineColors(tweens, *line, {1, 0, 0, 1}, {0, 0, 1, 1}, 0.2f).SetEase(Engine::EEase::Linear);
    Frames(10);
    ExpectColor(line->startColor, {1.0f, 0.5f, 0.5f, 1.0f}, "start end half way");
    ExpectColor(line->endColor, {0.5f, 0.5f, 1.0f, 0.5f}, "far end half way");
    Frames(11);
    ExpectColor(line->startColor, {1, 0, 0, 1}, "start end");
    ExpectColor(line->endColor, {0, 0, 1, 1}, "far end");

    Engine::GameObject& puff = runtime.GetWorld().CreateObject("Puff");
    auto* sprite = puff.AddComponent<Engine::SpriteRenderer>();
    // Aims at alpha 1 while the next tween takes alpha to 0, so the two would clash if this one
    // wrote alpha too. After 21 frames the alpha tween stands at 0.21 / 0.4, leaving about 0.475,
    // within the tolerance around 0.5.
    Engine::TweenSpriteColor(tweens, *sprite, {0, 1, 0, 1}, 0.2f);
    Engine::TweenSpriteAlpha(tweens, *sprite, 0.0f, 0.4f).SetEase(Engine::EEase::Linear);
    Frames(21);
    EXPECT_NEAR(sprite->color.r, 0.0f, 1e-5f);
    EXPECT_NEAR(sprite->color.g, 1.0f, 1e-5f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.03f) << "alpha alone, half way";
    EXPECT_TRUE(tweens.IsTweening(sprite));
    // The alpha tween has about half its time left, so it can end here only because its sprite is
    // gone.
    runtime.GetWorld().Destroy(puff);
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "gone with the sprite's object";
}

} // namespace
