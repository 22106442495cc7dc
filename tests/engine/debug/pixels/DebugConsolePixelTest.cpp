#include "engine/debug/DebugConsole.h"
#include "engine/platform/InputState.h"
#include "tests/engine/render/pixels/PixelFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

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
        const std::string path =
            ::testing::TempDir() + "debug_console_pixels_" + std::to_string(::getpid()) + ".png";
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

TEST_F(DebugConsolePixelTest, APressIsJudgedByWhereItLandsNotByLastFramesHover)
{
    Engine::DebugConsole console(runtime->GetWorld(), renderSystem.get(), nullptr);
    console.SetVisible(true);
    Frames(3);
    const glm::ivec2 size = window->DrawableSize();
    const glm::ivec2 points = window->SizeInPoints();
    // The console's window: 96 px from the top, 80 % wide, 55 % high.
    const glm::vec2 onConsole(size.x * 0.4f, size.y - 200.0f);
    const glm::vec2 offConsole(size.x - 4.0f, 4.0f);
    EXPECT_TRUE(console.CapturesPoint(onConsole));
    EXPECT_FALSE(console.CapturesPoint(offConsole));

    // A touch lands on the console with no hover before it: the console
    // takes it at once, before the overlay draws again.
    auto push = [&](Uint32 type, glm::vec2 pixel)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.x = static_cast<int>(pixel.x * points.x / size.x);
        e.button.y = static_cast<int>((size.y - pixel.y) * points.y / size.y);
        SDL_PushEvent(&e);
        Engine::InputState input;
        window->PollEvents(input);
    };
    push(SDL_MOUSEBUTTONDOWN, onConsole);
    EXPECT_TRUE(console.WantsPointer());
    push(SDL_MOUSEBUTTONUP, onConsole);
    push(SDL_MOUSEBUTTONDOWN, offConsole);
    EXPECT_FALSE(console.WantsPointer()) << "a press off the console is the game's";
    push(SDL_MOUSEBUTTONUP, offConsole);

    console.SetVisible(false);
    EXPECT_FALSE(console.CapturesPoint(onConsole)) << "a hidden console takes nothing";
}

} // namespace
