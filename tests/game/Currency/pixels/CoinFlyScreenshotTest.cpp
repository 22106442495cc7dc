/*
 * Runs the coin shower in a real application and judges it by counting gold-coloured pixels in
 * saved pictures, backed by the wallet's own numbers. SetUp builds a camera, a coin template, a
 * wallet and an earn view under one canvas, injects them and then switches the canvas on. The test
 * steps time in fixed sixtieths of a second and takes pictures at chosen moments, comparing the
 * gold in them with a picture taken at rest. Taking a picture runs a frame too, so it moves the
 * animation on.
 */
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Currency/DefaultCoinTarget.h"
#include "game/Session/Settings.h"
#include "library/Currency/CurrencySettings.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/SpriteAtlas.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// The coin-fly in a real (hidden, offscreen) window: a wallet at the top
// right, a shower of coins from the lower middle. Writes the frames it
// checks (VL_SCREENSHOT_DIR, else the test temp folder) so they can be
// looked at.
class CoinFlyScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A failed assertion in SetUp makes gtest skip the test body but still run TearDown, which
        // copes with an application or container that was not yet made.
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error));
        Engine::ApplicationSettings appSettings;
        appSettings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(appSettings);
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        // With the step fixed, frame counts are times: 30 frames are 0.5 s however long the
        // machine takes to draw them.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        Engine::World& world = app->GetWorld();
        context = std::make_unique<Engine::Container>(world, "CoinFly");
        // The application owns the tween manager, so the shared pointer gets a deleter that does
        // nothing; a normal one would free it a second time.
        context->BindInstance(
            std::shared_ptr<Engine::TweenManager>(&app->Tweens(), [](Engine::TweenManager*) {}));
        context->BindInstance(settings);
        context->BindInstance(std::make_shared<LibraryOrlix::Currency::CurrencySettings>());

        Engine::GameObject& cameraObject = world.CreateObject("Camera");
        auto* camera = cameraObject.AddComponent<Engine::Camera>();
        // This blue fails the gold test on both red (0.36, not above 0.8) and blue (0.86, not
        // below 0.35), so bare background adds nothing to the counts.
        camera->backgroundColor = {0.36f, 0.62f, 0.86f, 1.0f};

        coinSprite = Engine::SpriteAtlas::LoadSprite(app->GetResources(), "UI/Atlas/coin", error);
        ASSERT_TRUE(coinSprite) << error;

        Engine::GameObject& holder = world.CreateObject("Templates");
        // Switching off the holder keeps the template out of the picture while the coin's own
        // active flag stays as it was created.
        holder.SetActive(false);
        Engine::GameObject& coin = world.CreateObject("Coin", &holder.GetTransform());
        coin.AddComponent<Engine::RectTransform>()->SetSizeDelta({96, 96});
        coin.AddComponent<Engine::UiImage>()->SetSprite(coinSprite, "UI/Atlas/coin");
        settings->currencyUiPrefab = coin.GetRef();

        Engine::GameObject& root = world.CreateObject("Canvas");
        // The canvas stays off while its children are built and injected, so nothing under it goes
        // live before its dependencies are set.
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::CanvasScaler>();

        Engine::GameObject& walletObject = world.CreateObject("Wallet", &root.GetTransform());
        auto* walletRect = walletObject.AddComponent<Engine::RectTransform>();
        // Both anchors sit at the parent's top right corner, so the position is measured inward
        // from there: 230 to the left and 140 down.
        walletRect->SetAnchors({1, 1}, {1, 1});
        walletRect->SetSizeDelta({360, 120});
        walletRect->SetAnchoredPosition({-230, -140});
        wallet = walletObject.AddComponent<DefaultNamespace::CurrencyView>();
        Engine::GameObject& number = world.CreateObject("Number", &walletObject.GetTransform());
        auto* numberRect = number.AddComponent<Engine::RectTransform>();
        numberRect->SetSizeDelta({240, 110});
        numberRect->SetAnchoredPosition({-50, 0});
        auto* text = number.AddComponent<Engine::Text>();
        text->SetFontSize(80);
        text->SetAlignment(Engine::ETextAnchor::MiddleRight);
        text->SetOutline(true, {0.1f, 0.1f, 0.2f, 0.9f}, 4.0f);
        wallet->text = Engine::Ref<Engine::Text>(text);
        Engine::GameObject& icon = world.CreateObject("CoinIcon", &walletObject.GetTransform());
        auto* iconRect = icon.AddComponent<Engine::RectTransform>();
        iconRect->SetSizeDelta({110, 110});
        iconRect->SetAnchoredPosition({125, 0});
        icon.AddComponent<Engine::UiImage>()->SetSprite(coinSprite, "UI/Atlas/coin");
        wallet->coinImage = Engine::Ref<Engine::RectTransform>(iconRect);
        auto* target = icon.AddComponent<DefaultNamespace::DefaultCoinTarget>();
        // The wallet and the target are bound before the injection loop, so that the components
        // injected there can be given them.
        context->BindComponent(*wallet);
        context->BindComponent(*target);

        Engine::GameObject& earnObject = world.CreateObject("CurrencyEarnView", &root.GetTransform());
        auto* earnRect = earnObject.AddComponent<Engine::RectTransform>();
        // Stretched anchors with no extra size make this rect fill the canvas, so the position
        // given to PlayAni is read against the whole canvas.
        earnRect->SetAnchors({0, 0}, {1, 1});
        earnRect->SetSizeDelta({0, 0});
        earnView = earnObject.AddComponent<DefaultNamespace::CurrencyEarnView>();

        // The true argument takes in inactive objects, which is needed because the root is still
        // switched off here.
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            context->InjectComponent(*component);
        root.SetActive(true);
        // Starting from 120, a shower of 30 coins has to end at 150, the text checked at the end.
        wallet->SetAmount(120);
        Frames(2);
    }

    void TearDown() override
    {
        // The container was built on the application's world and holds a plain pointer to its
        // tween manager, so it goes first.
        context.reset();
        app.reset();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(0.0f);
    }

    // Asks for the picture, runs the frame that draws it, waits for the file and reads it back.
    // That extra frame adds up: counted from PlayAni, the burst picture is frame 31, the one in
    // flight 31 + 12 + 1 = 44 and the landing one 44 + 28 + 1 = 73, or about 1.22 s.
    Engine::Image Screenshot(const std::string& name)
    {
        const char* dir = std::getenv("VL_SCREENSHOT_DIR");
        // Unique per process when no folder is asked for: two suites may run at once.
        const std::string path = dir ? std::string(dir) + "/" + name
                                     : ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        return Engine::Image::LoadFile(path);
    }

    // Coin-gold pixels in a band of rows (fractions of the height from the top).
    static int GoldPixels(const Engine::Image& image, float top, float bottom)
    {
        int count = 0;
        // Sampling every second row and column means one hit stands for about four pixels, so a
        // margin of 200 is some 800 gold pixels. With a height of 1000, the band from 0.2 to 1.0
        // reads rows 200 to 998.
        for (int y = static_cast<int>(image.height * top); y < static_cast<int>(image.height * bottom);
             y += 2)
            for (int x = 0; x < image.width; x += 2)
            {
                const Engine::Color c = image.PixelAt(x, y);
                // The low limit on blue keeps out white and pale pixels, which pass on red and
                // green.
                if (c.r > 0.8f && c.g > 0.55f && c.b < 0.35f)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::Container> context;
    std::shared_ptr<DefaultNamespace::Settings> settings = std::make_shared<DefaultNamespace::Settings>();
    Engine::SpritePtr coinSprite;
    // The world owns both components, so these pointers are good only until TearDown drops the
    // application.
    DefaultNamespace::CurrencyView* wallet = nullptr;
    DefaultNamespace::CurrencyEarnView* earnView = nullptr;
};

TEST_F(CoinFlyScreenshotTest, CoinsBurstFlyToTheWalletAndItCountsUp)
{
    const Engine::Image before = Screenshot("coin_fly_before.png");
    // A picture without size would give a gold count of 0 and pass for a scene with no gold, so
    // the test stops here.
    ASSERT_GT(before.width, 0);
    // The baseline covers the picture below its top fifth. The burst check looks at the lower half
    // only, so measuring it against this larger band errs on the strict side.
    const int restingGold = GoldPixels(before, 0.2f, 1.0f);

    // A shower of 30 coins from the lower middle of the canvas.
    earnView->PlayAni(30, {0, -450});
    Frames(30); // 0.5 s: popped up and scattered, waiting to fly
    const Engine::Image burst = Screenshot("coin_fly_burst.png");
    EXPECT_GT(GoldPixels(burst, 0.5f, 1.0f), restingGold + 200) << "the coins pop up where they were earned";

    Frames(12); // 0.7 s: the first coins are on their way
    const Engine::Image flight = Screenshot("coin_fly_midflight.png");
    EXPECT_GT(GoldPixels(flight, 0.2f, 1.0f), restingGold + 100) << "coins in the air";
    EXPECT_TRUE(earnView->IsBusy());

    Frames(28); // 1.2 s: landing, the wallet counting and pulsing
    // The picture is kept for looking at and not measured, but its frame still counts towards the
    // time of the checks below.
    Screenshot("coin_fly_landing.png");
    EXPECT_GT(wallet->ShowAmount(), 120) << "landed coins count at once";
    EXPECT_LT(wallet->ShowAmount(), 150) << "one step per coin, not a jump";

    // The earn view can be done before the wallet has finished counting or pulsing, so all three
    // conditions are waited for. The cap of 240 frames (4 s) turns a stuck animation into failed
    // checks below instead of a hang.
    for (int i = 0; i < 240 && (earnView->IsBusy() || wallet->IsAnimating() ||
                                wallet->ShowAmount() < wallet->TargetAmount());
         ++i)
        Frames(1);
    EXPECT_EQ(wallet->text->GetText(), "150");
    const Engine::Image after = Screenshot("coin_fly_after.png");
    EXPECT_LT(GoldPixels(after, 0.2f, 1.0f), restingGold + 50) << "every coin landed";
}

} // namespace
