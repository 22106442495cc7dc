/*
 * Checks the advertising overlay by the pixels it puts on screen, over a playground scene that the
 * application renders in a hidden window. The set-up opens that window, then starts the services
 * in a container built on the application's own. The test shows a rewarded video, runs frames
 * until its bar should be full, and captures the window before and after the close. Colours are
 * compared against loose limits, since exact values may differ between renderers.
 */
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "game/Playground/PlaygroundScene.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/QZMgr.h"
#include "game/Services/ServicesInstaller.h"
#include "tests/game/Playground/UiScreenPoint.h"
#include "tests/game/Playground/pixels/PlaygroundWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

using DefaultNamespace::AdOverlayView;

// The overlay as a real (hidden, offscreen) window draws it.
class AdOverlayScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The playground stands in for the game behind the ad.
        TestSupport::OpenPlaygroundWindow(app, 0.1f);
        // A fatal assertion inside the helper leaves only the helper, not this method. Without the
        // check, the next line would go on to use an application that may not exist.
        if (HasFatalFailure())
            return;
        context = std::make_unique<Engine::Container>(app->ProjectContext(), "Services");
        DefaultNamespace::ServicesInstaller installer;
        // Shorter than the shipped length, which keeps the number of rendered frames small.
        installer.channel.rewardedSeconds = 2.0f;
        installer.channel.statisticsFile = (folder.Path() / "channel-statistics.log").string();
        context->Install(installer);
        context->Start();
        overlay = context->Resolve<Engine::Ref<AdOverlayView>>().Get();
    }

    void TearDown() override
    {
        // The services go first, because their container was built on one that the application
        // owns.
        context.reset();
        app.reset();
    }

    // The request only marks the next frame for capture, so a frame must run after it, and the
    // wait must finish before the file is loaded. The process id in the name keeps test runs in
    // parallel from overwriting each other's picture.
    Engine::Image Screenshot()
    {
        const std::string path =
            ::testing::TempDir() + "ad_overlay_screenshot_" + std::to_string(::getpid()) + ".png";
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        std::remove(path.c_str());
        return image;
    }

    // The colour at a screen point (bottom-left origin) of the capture.
    static Engine::Color At(const Engine::Image& image, glm::vec2 screen)
    {
        // Image rows count from the top while screen points count from the bottom: in a picture
        // 100 rows high, y = 4 is read from row 95.
        return image.PixelAt(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    }

    PrefsTest::Folder folder;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::Container> context;
    AdOverlayView* overlay = nullptr;
};

TEST_F(AdOverlayScreenshotTest, ARewardedVideoCoversTheGameAndFillsItsBarToTheEnd)
{
    bool watched = false;
    DefaultNamespace::QZMgr::ShowRewardVideo("revive_video", [&](bool ok) { watched = ok; });
    // The 25 frames are there to outlast the 2 s video; at 0.1 s a frame they come to 2.5 s.
    for (int i = 0; i < 25; ++i)
        app->GetRuntime().RunFrame(0.0f);
    const Engine::Image covered = Screenshot();
    ASSERT_FALSE(covered.IsEmpty());
    const Engine::Color corner = At(covered, {4, 4});
    EXPECT_LT(corner.r + corner.g + corner.b, 0.4f) << "the dark backdrop covers the game";
    const Engine::UiRect bar = TestSupport::UiScreenRect(overlay->ProgressFill()->Owner());
    // Samples nine tenths of the way along the bar at half its height, so a bar that stopped short
    // of that point would show another colour.
    const Engine::Color fill = At(covered, {bar.XMax() - bar.Width() * 0.1f, bar.Center().y});
    EXPECT_GT(fill.r, 0.8f);
    EXPECT_GT(fill.g, 0.4f);
    EXPECT_LT(fill.b, 0.4f) << "the bar is gold to its end";

    // Presses the button directly, without a pointer event; the next capture runs the frame that
    // draws the result.
    overlay->CloseButton()->Click();
    const Engine::Image uncovered = Screenshot();
    const Engine::Color after = At(uncovered, {4, 4});
    // The same corner was below 0.4 under the backdrop. The gap between the two limits keeps a
    // half-faded overlay from passing both checks.
    EXPECT_GT(after.r + after.g + after.b, 0.6f) << "the game shows again";
    EXPECT_TRUE(watched);
}

} // namespace
