#include "engine/debug/DebugConsole.h"
#include "tests/engine/render/pixels/PixelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using TestSupport::PixelFixture;

class DebugConsolePixelTest : public PixelFixture
{
protected:
    // The overlay is drawn after FrameDrawn, so `frame` never holds it; a
    // screenshot is taken after it.
    Engine::Image Screenshot()
    {
        const std::string path = ::testing::TempDir() + "debug_console_pixels.png";
        renderer->RequestScreenshot(path);
        Frames(1);
        renderer->WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        std::remove(path.c_str());
        return image;
    }

    // The share of pixels in the console's part of the screen (its window
    // opens 96 px from the top, 80 % wide, 55 % high) that differ between
    // two frames.
    static float ChangedShare(const Engine::Image& a, const Engine::Image& b)
    {
        int changed = 0;
        int total = 0;
        for (int y = 140; y < 560; y += 4)
        {
            for (int x = 20; x < 420; x += 4)
            {
                const Engine::Color p = a.PixelAt(x, y);
                const Engine::Color q = b.PixelAt(x, y);
                const float d = std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
                changed += d > 0.15f ? 1 : 0;
                ++total;
            }
        }
        return static_cast<float>(changed) / static_cast<float>(total);
    }
};

TEST_F(DebugConsolePixelTest, ConsoleDrawsOverTheSceneOnlyWhileShown)
{
    Engine::DebugConsole console(runtime->GetWorld(), renderSystem.get(), nullptr);
    auto page = std::make_shared<Engine::DebugPage>("Game");
    page->AddAction("Levels", "FinishLevelSuccess", [] {});
    console.AddPage(page);
    Frames(50); // the opening burst of the sample scene dies out
    const Engine::Image hidden = Screenshot();
    ASSERT_FALSE(hidden.IsEmpty());

    ASSERT_TRUE(console.IsAvailable());
    console.SetVisible(true);
    Frames(2);
    const Engine::Image shown = Screenshot();
    EXPECT_GT(ChangedShare(hidden, shown), 0.6f);

    console.SetVisible(false);
    EXPECT_LT(ChangedShare(hidden, Screenshot()), 0.02f);
}

} // namespace
