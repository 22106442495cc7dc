#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "game/Playground/LaserTurret.h"
#include "game/Playground/PlaygroundCharacter.h"
#include "game/Playground/PlaygroundHud.h"
#include "game/Playground/PlaygroundScene.h"
#include "tests/game/Playground/UiScreenPoint.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "tests/game/Playground/pixels/PlaygroundWindow.h"
#include <cstdio>
#include <functional>

#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// The playground in a real (hidden, offscreen) window, as ./play shows it.
class PlaygroundScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::OpenPlaygroundWindow(app, 1.0f / 60.0f); }

    void TearDown() override { app.reset(); }

    Engine::Image Screenshot()
    {
        const std::string path =
            ::testing::TempDir() + "playground_screenshot_" + std::to_string(::getpid()) + ".png";
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        std::remove(path.c_str());
        return image;
    }

    // Whether any pixel within `radius` of where `world` lands passes `test`.
    bool Near(const Engine::Image& image, const glm::vec3& world, int radius,
              const std::function<bool(const Engine::Color&)>& test)
    {
        const glm::vec3 screen =
            app->GetWorld().FindObjectOfType<Engine::Camera>()->WorldToScreenPoint(world);
        const int cx = static_cast<int>(screen.x);
        const int cy = image.height - 1 - static_cast<int>(screen.y);
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(image.PixelAt(x, y)))
                    return true;
        return false;
    }

    // How many pixels of a screen rectangle (bottom-left origin) pass `test`.
    int CountIn(const Engine::Image& image, const Engine::UiRect& rect,
                const std::function<bool(const Engine::Color&)>& test)
    {
        int count = 0;
        for (int sy = static_cast<int>(rect.YMin()); sy < static_cast<int>(rect.YMax()); ++sy)
            for (int x = static_cast<int>(rect.XMin()); x < static_cast<int>(rect.XMax()); ++x)
            {
                const int y = image.height - 1 - sy;
                if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(image.PixelAt(x, y)))
                    ++count;
            }
        return count;
    }

    std::unique_ptr<Engine::Application> app;
};

TEST_F(PlaygroundScreenshotTest, ShowsTheCharacterTheLaserOnItAndTheOverlaysTexts)
{
    auto* turret = app->GetWorld().FindObjectOfType<Playground::LaserTurret>();
    auto* character = app->GetWorld().FindObjectOfType<Playground::PlaygroundCharacter>();
    ASSERT_TRUE(turret && character);
    for (int i = 0; i < 300 && !turret->IsOnTarget(); ++i)
        app->GetRuntime().RunFrame(0.0f);
    ASSERT_TRUE(turret->IsOnTarget());
    const Engine::Image image = Screenshot();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The runner's blue body where the character stands.
    EXPECT_TRUE(Near(image, character->FocusPoint(), 2,
                     [](const Engine::Color& c) { return c.b > 0.6f && c.b > c.r + 0.3f; }));
    // The beam, red, a metre before it meets the character (the turret
    // itself stands outside the portrait view).
    auto* beam = turret->Owner().GetComponentInChildren<Engine::LineRenderer>();
    const glm::vec3 end = beam->GetPosition(1);
    const glm::vec3 onBeam = end + glm::normalize(beam->GetPosition(0) - end);
    EXPECT_TRUE(Near(image, onBeam, 3,
                     [](const Engine::Color& c) { return c.r > 0.7f && c.g < 0.35f && c.b < 0.35f; }));

    // The overlay: the button's white Chinese label on its orange face, and
    // the white frame-time text over the sky. A label's rect is far wider
    // than its glyphs, so a share of white pixels means drawn text (and no
    // white where nothing is written).
    auto* hud = app->GetWorld().FindObjectOfType<Playground::PlaygroundHud>();
    ASSERT_NE(hud, nullptr);
    const auto white = [](const Engine::Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto orange = [](const Engine::Color& c)
    { return c.r > 0.8f && c.g > 0.3f && c.g < 0.75f && c.b < 0.3f; };
    // The scene file names the elements.
    Engine::Transform& canvas = hud->GetTransform();
    Engine::Transform* buttonNode = canvas.Find("RagdollButton");
    Engine::Transform* frameNode = canvas.Find("FrameTime");
    ASSERT_TRUE(buttonNode && buttonNode->Find("Label") && frameNode);
    const Engine::UiRect button = TestSupport::UiScreenRect(buttonNode->Owner());
    const Engine::UiRect label = TestSupport::UiScreenRect(buttonNode->Find("Label")->Owner());
    const int buttonArea = static_cast<int>(button.Width() * button.Height());
    ASSERT_GT(buttonArea, 1000);
    EXPECT_GT(CountIn(image, button, orange), buttonArea / 3);
    const int labelWhite = CountIn(image, label, white);
    EXPECT_GT(labelWhite, 150);
    EXPECT_LT(labelWhite, buttonArea / 3);
    const Engine::UiRect frameTime = TestSupport::UiScreenRect(frameNode->Owner());
    EXPECT_GT(CountIn(image, frameTime, white), 150);
    // Under the label's text, nothing in the sky is white.
    Engine::UiRect below = frameTime;
    below.position.y -= frameTime.Height();
    EXPECT_LT(CountIn(image, below, white), 10);
}

} // namespace
