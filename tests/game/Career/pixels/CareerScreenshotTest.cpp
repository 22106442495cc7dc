// The career panel, a goal's card, the shop with each character and the
// developer page as a real (hidden, offscreen) window draws them, in both
// languages. With VL_SHOTS_DIR set the captures are kept there to be looked
// at; otherwise they go after the checks.

#include "engine/debug/DebugConsole.h"
#include "engine/localization/Localization.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "game/Career/CareerID.h"
#include "game/Career/CareerItem.h"
#include "game/Career/CareerItemScreen.h"
#include "game/Career/CareerMenuButtons.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "tests/game/Career/GameBootFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using DefaultNamespace::CareerID;

// Boots the game in a window once per test and language; the parameter is the language code. SetUp
// gives the player some progress and gems, so the screens have something to show.
class CareerScreenshotTest : public CareerTest::GameBootFixture,
                             public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        GameBootFixture::SetUp();
        // Has to be set before Boot, which is what opens the window.
        windowed = true;
        Boot();
        // A failed ASSERT inside Boot returns only from Boot, so it has to be noticed here before
        // app is used.
        if (HasFatalFailure())
            return;
        ASSERT_NE(app->GetWindow(), nullptr) << "no window";
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        app->Texts().SetLanguage(GetParam());
        auto* career = Find<DefaultNamespace::GameDataManager>();
        career->AddTimes(CareerID::level, 12);
        career->AddTimes(CareerID::quietKill, 4);
        career->AddTimes(CareerID::defend, 2);
        career->RefreshGot(CareerID::level, 1);
        Find<DefaultNamespace::DataModel>()->SetCurrency(640);
        Frames(2);
    }

    // Captures the next frame and returns it as an image. The request is only fulfilled by a frame
    // that runs after it, and the wait makes sure the file is written before LoadFile reads it.
    // The image is in memory by then, so the file can be removed.
    Engine::Image Shot(const std::string& name)
    {
        Frames(30); // panels and labels settle
        const char* keep = std::getenv("VL_SHOTS_DIR");
        // The language leads the name, as in en-menu.png, so the two runs do not overwrite each
        // other's captures.
        const std::string file = std::string(GetParam()) + "-" + name + ".png";
        const std::string path =
            keep ? (std::filesystem::path(keep) / file).string() : (folder / file).string();
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(1.0f / 60.0f);
        app->Render().Renderer().WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        if (!keep)
            std::remove(path.c_str());
        return image;
    }
    // The colour at the middle of an interface object in the capture.
    static Engine::Color At(const Engine::Image& image, const Engine::GameObject& object,
                            glm::vec2 offset = {})
    {
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        const glm::vec2 p = Engine::RectTransformUtility::ScreenRect(*rect).Center() + offset;
        // Screen positions count y upwards from the bottom and image rows downwards from the top.
        // In an image 1920 pixels high, y = 100 reads row 1920 - 1 - 100 = 1819. A negative offset
        // in y therefore moves down the picture.
        return image.PixelAt(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }
    DefaultNamespace::CareerMenuButtons& Menu() { return *Find<DefaultNamespace::CareerMenuButtons>(); }
};

TEST_P(CareerScreenshotTest, CareerPanelAndCard)
{
    Engine::Image menu = Shot("menu");
    ASSERT_GT(menu.width, 0);
    const Engine::Color dot = At(menu, *Menu().careerRedDot);
    EXPECT_GT(dot.r, 0.6f) << "the career's red dot is drawn";
    EXPECT_LT(dot.g, 0.4f);

    Tap(Menu().careerButton->Owner());
    auto* panel = Find<DefaultNamespace::CareerScreen>();
    Engine::Image list = Shot("career");
    // Row 0 waits for its claim: its orange claim marker is drawn.
    auto* row =
        panel->itemParent->GetTransform().GetChild(0)->Owner().GetComponent<DefaultNamespace::CareerItem>();
    // The offset is meant for a picture 1080 pixels wide and scaled to the real one: at 540
    // pixels, -30 and -25 become -15 and -12.5.
    const Engine::Color marker =
        At(list, *row->getBtn, {-30.0f * list.width / 1080.0f, -25.0f * list.width / 1080.0f});
    EXPECT_GT(marker.r, 0.7f);
    EXPECT_GT(marker.g, 0.3f);
    EXPECT_LT(marker.b, 0.4f);

    Tap(panel->itemParent->GetTransform().GetChild(4)->Owner()); // bombs: nothing yet
    ASSERT_TRUE(panel->itemScreen->Owner().IsActiveInHierarchy());
    // No pixel of this capture is checked; it matters when the pictures are kept.
    Shot("career-card");
}

TEST_P(CareerScreenshotTest, ShopWithEveryCharacter)
{
    Tap(Menu().shopButton->Owner());
    auto* shop = Find<DefaultNamespace::UIChangeSkin>();
    for (int i = 0; i < shop->ItemCount(); ++i)
    {
        Tap(shop->ContentParent->GetTransform().GetChild(static_cast<std::size_t>(i))->Owner());
        Engine::Image image = Shot("shop-" + std::to_string(i));
        ASSERT_GT(image.width, 0);
        if (i == 1)
        {
            // 640 gems pay for character 1: the buy button shows its green look.
            const Engine::Color buy =
                At(image, shop->BuyBtn->Owner(), {-100.0f * image.width / 1080.0f, 0.0f});
            EXPECT_GT(buy.g, buy.r) << "the affordable look";
        }
    }
}

TEST_P(CareerScreenshotTest, PlayInABoughtCharacter)
{
    // Replaces the 640 gems from SetUp before the shop is opened, so that character 3 can be paid
    // for.
    Find<DefaultNamespace::DataModel>()->SetCurrency(1000);
    Tap(Menu().shopButton->Owner());
    auto* shop = Find<DefaultNamespace::UIChangeSkin>();
    Tap(shop->ContentParent->GetTransform().GetChild(3)->Owner());
    Tap(shop->BuyBtn->Owner());
    Tap(shop->closeButton->Owner());
    auto* menu = Find<DefaultNamespace::MainScreenController>();
    Tap(menu->playButton->Owner());
    // Gives the game time to start, since the player is looked up right afterwards.
    Frames(90);
    auto* player = Find<DefaultNamespace::HumanPlayerController>();
    ASSERT_NE(player, nullptr);
    // Nothing selects the character again after the purchase, so buying must also put it on.
    EXPECT_EQ(player->Owner().GetComponent<Engine::CharacterVisual>()->ActiveSkin(), 3);
    Shot("play-knight");
}

TEST_P(CareerScreenshotTest, DebugPage)
{
    app->Console().SetVisible(true);
    app->Console().ShowTab("Debug Options");
    Frames(3);
    // The page's look is not asserted; the test only goes through opening and drawing it.
    Shot("debug");
}

// No name generator is given: the dash in zh-CN is not allowed in a test name, so the default
// numbering is used.
INSTANTIATE_TEST_SUITE_P(Languages, CareerScreenshotTest, testing::Values("zh-CN", "en"));

} // namespace
