#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace
{

TEST(CanvasScalerTest, EachMatchModeFitsThePortraitReferenceToEveryWindowShape)
{
    struct Case
    {
        Engine::EScreenMatchMode mode;
        glm::vec2 screen;
        float scale;
    };
    using Engine::EScreenMatchMode;
    const Case cases[] = {
        // The reference shape itself: every mode agrees.
        {EScreenMatchMode::Expand, {540, 960}, 0.5f},
        {EScreenMatchMode::Shrink, {540, 960}, 0.5f},
        {EScreenMatchMode::MatchWidthOrHeight, {540, 960}, 0.5f},
        // A landscape desktop window: the height limits, the portrait
        // layout stays whole in the middle.
        {EScreenMatchMode::Expand, {1280, 720}, 0.375f},
        {EScreenMatchMode::Shrink, {1280, 720}, 1280.0f / 1080.0f},
        {EScreenMatchMode::MatchWidthOrHeight, {1280, 720}, 1280.0f / 1080.0f},
        // 3:4: wider than 9:16, so again the height.
        {EScreenMatchMode::Expand, {768, 1024}, 1024.0f / 1920.0f},
        // A phone taller than 9:16: the width.
        {EScreenMatchMode::Expand, {1080, 2400}, 1.0f},
        {EScreenMatchMode::Shrink, {1080, 2400}, 1.25f},
    };
    for (const Case& c : cases)
    {
        Engine::CanvasScaler scaler;
        scaler.screenMatchMode = c.mode;
        EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(c.screen), c.scale)
            << static_cast<int>(c.mode) << " at " << c.screen.x << "x" << c.screen.y;
    }
    Engine::CanvasScaler byHeight;
    byHeight.screenMatchMode = EScreenMatchMode::MatchWidthOrHeight;
    byHeight.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(byHeight.ScaleFactorFor({1280, 720}), 0.375f);
    EXPECT_FLOAT_EQ(byHeight.ScaleFactorFor({0, 720}), 1.0f); // a minimised window
}

} // namespace
