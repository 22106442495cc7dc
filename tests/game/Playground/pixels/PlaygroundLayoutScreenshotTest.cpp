/*
 * Opens the playground in a window, changes its size and checks both the pixels and the interface
 * rectangles that result. Screenshot lets the new size settle and reads one frame back through a
 * temporary PNG; ExpectEveryBandDrawn then samples that image, while ExpectLayoutFits asks the
 * live world for its elements. The order matters: the rectangles are right for the new size only
 * after Screenshot has run its frames. The fixture's app is shared by the helpers, and one test
 * reuses it across several sizes.
 */
#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/controls/Selectable.h"
#include "game/Playground/PlaygroundScene.h"
#include "tests/game/Playground/UiScreenPoint.h"

#include <gtest/gtest.h>

#include "tests/game/Playground/pixels/PlaygroundWindow.h"
#include <algorithm>
#include <cstdio>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// The playground's interface at the window shapes a desktop player meets:
// the phone's 9:16, a 3:4 tablet-like window, a 16:9 desktop and the
// fullscreen toggle. Not a golden image: the properties that break when the
// layout or the surface goes wrong.
class PlaygroundLayoutScreenshotTest : public ::testing::Test
{
protected:
    // OpenPlaygroundWindow stops on a fatal failure, and GoogleTest then skips the test body, so
    // the tests use app without checking it.
    void SetUp() override { TestSupport::OpenPlaygroundWindow(app, 1.0f / 60.0f); }

    void TearDown() override { app.reset(); }

    Engine::Image Screenshot()
    {
        // A few frames so the resize is seen, the canvas laid out again and
        // the camera's aspect followed.
        for (int i = 0; i < 3; ++i)
            app->GetRuntime().RunFrame(0.0f);
        // The process id keeps test processes running in parallel from overwriting each other's
        // picture.
        const std::string path =
            ::testing::TempDir() + "playground_layout_" + std::to_string(::getpid()) + ".png";
        // The request comes before the frame that serves it, and the wait before the load,
        // otherwise the file might not be written yet.
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        std::remove(path.c_str());
        return image;
    }

    // Every column band of the frame holds drawn pixels: an undrawn part of
    // the surface reads back as one flat colour (black or stale).
    void ExpectEveryBandDrawn(const Engine::Image& image)
    {
        const int bands = 8;
        for (int band = 0; band < bands; ++band)
        {
            // Multiplying before dividing spreads the remainder and leaves no gap: at width 540
            // the bands start at 0, 67, 135 and so on, and the last ends at exactly 540.
            const int x0 = image.width * band / bands;
            const int x1 = image.width * (band + 1) / bands;
            // Both start at the opposite end of the range, so the first sample replaces them; a
            // band without samples keeps maxLuma at 0 and fails.
            float minLuma = 1.0f, maxLuma = 0.0f;
            for (int y = 0; y < image.height; y += 4)
                for (int x = x0; x < x1; x += 4)
                {
                    const Engine::Color c = image.PixelAt(x, y);
                    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                    minLuma = std::min(minLuma, luma);
                    maxLuma = std::max(maxLuma, luma);
                }
            EXPECT_GT(maxLuma, 0.1f) << "columns " << x0 << "-" << x1 << " are black";
            EXPECT_GT(maxLuma - minLuma, 0.05f) << "columns " << x0 << "-" << x1 << " are one flat colour";
        }
    }

    // A control's name, for failure messages, with its rectangle at the time of the call.
    struct Element
    {
        std::string name;
        Engine::UiRect rect;
    };

    // Disabled or inactive controls are left out, since they may lie anywhere or cover others.
    std::vector<Element> Interactive()
    {
        std::vector<Element> out;
        for (Engine::Selectable* selectable : app->GetWorld().FindObjectsOfType<Engine::Selectable>())
            if (selectable->IsActiveAndEnabled())
                out.push_back({selectable->Owner().Name(), TestSupport::UiScreenRect(selectable->Owner())});
        return out;
    }

    // The ASSERT leaves only this helper, so the calling test goes on after an empty list.
    void ExpectLayoutFits(glm::ivec2 screen)
    {
        const std::vector<Element> elements = Interactive();
        ASSERT_FALSE(elements.empty());
        for (std::size_t i = 0; i < elements.size(); ++i)
        {
            const Engine::UiRect& r = elements[i].rect;
            EXPECT_GE(r.XMin(), 0.0f) << elements[i].name;
            EXPECT_GE(r.YMin(), 0.0f) << elements[i].name;
            EXPECT_LE(r.XMax(), static_cast<float>(screen.x)) << elements[i].name;
            EXPECT_LE(r.YMax(), static_cast<float>(screen.y)) << elements[i].name;
            // Starting at i + 1 compares each pair once and no control with itself.
            for (std::size_t j = i + 1; j < elements.size(); ++j)
            {
                const Engine::UiRect both = r.Intersect(elements[j].rect);
                // Controls may touch or share a sliver from rounding; an overlap counts only when
                // it exceeds half a pixel in both directions.
                EXPECT_FALSE(both.Width() > 0.5f && both.Height() > 0.5f)
                    << elements[i].name << " and " << elements[j].name << " overlap";
            }
        }
        // Every drawn element of the overlay stays on screen too.
        for (Engine::Graphic* graphic : app->GetWorld().FindObjectsOfType<Engine::Graphic>())
        {
            if (!graphic->IsActiveAndEnabled())
                continue;
            const Engine::UiRect r = TestSupport::UiScreenRect(graphic->Owner());
            // Graphics get half a pixel of slack at each edge, unlike the controls above, which
            // get none.
            EXPECT_TRUE(r.XMin() >= -0.5f && r.YMin() >= -0.5f && r.XMax() <= screen.x + 0.5f &&
                        r.YMax() <= screen.y + 0.5f)
                << graphic->Owner().Name() << " leaves the screen";
        }
    }

    std::unique_ptr<Engine::Application> app;
};

TEST_F(PlaygroundLayoutScreenshotTest, TheOverlayFitsAndTheWholeSurfaceIsDrawnAtEveryWindowShape)
{
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(768, 1024), glm::ivec2(1280, 720)})
    {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        app->GetWindow()->SetSize(size);
        const Engine::Image image = Screenshot();
        // A wrong size ends the test here, because the checks below would measure against the
        // wrong surface.
        ASSERT_EQ(image.width, size.x);
        ASSERT_EQ(image.height, size.y);
        ExpectEveryBandDrawn(image);
        ExpectLayoutFits(size);
    }
}

TEST_F(PlaygroundLayoutScreenshotTest, FullscreenDrawsTheWholeDisplay)
{
    app->GetWindow()->SetFullscreen(true);
    const Engine::Image image = Screenshot();
    // Read after Screenshot, whose frames give the window time to take its new size.
    const glm::ivec2 drawable = app->GetWindow()->DrawableSize();
    // 540 by 960 is the windowed portrait size; without this check a toggle that did nothing would
    // pass the rest.
    ASSERT_NE(drawable, glm::ivec2(540, 960)) << "fullscreen did not change the size";
    ASSERT_EQ(image.width, drawable.x);
    ASSERT_EQ(image.height, drawable.y);
    ExpectEveryBandDrawn(image);
    ExpectLayoutFits(drawable);
}

} // namespace
