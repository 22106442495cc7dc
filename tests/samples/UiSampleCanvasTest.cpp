/*
 * Runs the sample canvas in a real world with the project's own assets and texts, and checks its
 * art, button, joystick and list. SetUp registers the asset loaders, loads the texts, builds the
 * canvas and runs one frame without a touch. Tests then feed pointer samples through Frame, one
 * per frame, and read the result from the controls. A tap or drag is a run of pressed samples
 * closed by a released one.
 */
#include "samples/UiSampleCanvas.h"
#include "engine/content/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/SpriteAtlas.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/text/Text.h"

#include <gtest/gtest.h>

namespace
{

// The sample canvas driven by a scripted finger on a 540x960 screen.
class UiSampleCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        Engine::RegisterUiAssetLoaders(resources);
        std::vector<std::string> errors;
        texts.LoadFolder(VL_SOURCE_DIR "/assets/Localization", errors);
        sample = Engine::UiSampleCanvas::Build(world, &resources, &texts);
        Frame({false, {0, 0}});
    }

    // Callers give the pressed flag and position; the screen size is filled in here. The pointer
    // is handled before the updates, so they see its effect in the same frame, and the UI is
    // prepared last from the updated state.
    void Frame(Engine::PointerSample pointer)
    {
        pointer.screenSize = {540, 960};
        world.GetTime().BeginFrame(1.0f / 60.0f);
        world.RunPendingStarts();
        sample.events->ProcessPointer(pointer);
        world.DispatchUpdate();
        world.DispatchLateUpdate();
        Engine::UiSystem::Prepare(world, {540, 960});
    }
    // The transformed point is used directly as a pointer position, which relies on canvas world
    // units matching screen pixels. The component's object must have a RectTransform.
    glm::vec2 ScreenCentre(Engine::Component& c)
    {
        auto* rect = c.Owner().GetComponent<Engine::RectTransform>();
        return glm::vec2(rect->GetTransform().TransformPoint({rect->Rect().Center(), 0}));
    }

    // Declared first because the resources are built from this world.
    Engine::World world;
    Engine::Resources resources{world, VL_SOURCE_DIR "/assets"};
    Engine::Localization texts;
    Engine::UiSampleCanvas sample;
};

TEST_F(UiSampleCanvasTest, ArtComesFromTheBuiltAtlas)
{
    std::string error;
    const Engine::SpritePtr coin = Engine::SpriteAtlas::LoadSprite(resources, "UI/Atlas/coin", error);
    ASSERT_TRUE(coin) << error << " (the build packs assets/UI/Art)";
    EXPECT_EQ(coin->Size(), glm::vec2(96, 96));
    const Engine::SpritePtr button =
        Engine::SpriteAtlas::LoadSprite(resources, "UI/Atlas/button_green", error);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->HasBorder());
    // The coin's centre is opaque gold, its corner transparent.
    const Engine::UiTexture& texture = *coin->Texture();
    EXPECT_EQ(texture.AlphaAt(static_cast<int>(coin->PixelRect().Center().x),
                              static_cast<int>(coin->PixelRect().Center().y)),
              255);
    // One pixel in from the minimum corner, to stay inside the coin's own rectangle in the shared
    // atlas texture.
    EXPECT_EQ(texture.AlphaAt(static_cast<int>(coin->PixelRect().XMin()) + 1,
                              static_cast<int>(coin->PixelRect().YMin()) + 1),
              0);
    EXPECT_FALSE(Engine::SpriteAtlas::LoadSprite(resources, "UI/Atlas/nothing", error));
    EXPECT_NE(error.find("nothing"), std::string::npos);
    // A path that climbs out of the asset root must give no sprite.
    EXPECT_FALSE(Engine::SpriteAtlas::LoadSprite(resources, "../outside/coin", error));
}

TEST_F(UiSampleCanvasTest, TheChineseButtonCountsTaps)
{
    EXPECT_EQ(sample.buttonLabel->GetText(), "开始游戏");
    const glm::vec2 at = ScreenCentre(*sample.button);
    // Press and release at the same point, in two frames, make one tap.
    Frame({true, at});
    Frame({false, at});
    EXPECT_EQ(sample.buttonLabel->GetText(), "开始游戏 ×1");
    EXPECT_GT(sample.canvas->GraphicCount(), 40u);
}

TEST_F(UiSampleCanvasTest, JoystickAndListAnswerDrags)
{
    // The stick: down in its area, drag right.
    const glm::vec2 start{150, 150};
    Frame({true, start});
    for (int i = 1; i <= 5; ++i)
        Frame({true, start + glm::vec2(10.0f * i, 0)});
    EXPECT_GT(sample.joystick->Horizontal(), 0.5f);
    EXPECT_NE(sample.readout->GetText().find("力度"), std::string::npos);
    // Released where the last drag step ended, 50 pixels right of the start, so the drop to zero
    // comes from letting go and not from a further move.
    Frame({false, start + glm::vec2(50, 0)});
    EXPECT_FLOAT_EQ(sample.joystick->Magnitude(), 0.0f);

    // The list: drag left, it scrolls.
    const glm::vec2 onList = ScreenCentre(*sample.list);
    Frame({true, onList});
    // Ten steps of 20 pixels, 200 in all, instead of one jump, so the list sees a continuous drag.
    for (int i = 1; i <= 10; ++i)
        Frame({true, onList - glm::vec2(20.0f * i, 0)});
    Frame({false, onList - glm::vec2(200, 0)});
    EXPECT_GT(sample.list->HorizontalNormalizedPosition(), 0.1f);
}

} // namespace
