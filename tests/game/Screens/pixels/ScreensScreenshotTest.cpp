// The screens around the action as a real (hidden, offscreen) window draws
// them, in both languages and at both phone sizes: the menu, its settings
// panel, the level-won screen with its triple-reward offer, the world-won,
// world progress, retry and revive screens. Each capture is checked for
// what a player must see there and compared, shrunk to a quarter of the
// small size, with its reference image in reference/ (one per language and
// screen: the canvas scales, so both sizes must look the same).
//
// VL_UPDATE_SCREEN_REFERENCES=1 writes the references (from the small size)
// and the contact sheet docs/screens.png instead of comparing; VL_SHOTS_DIR
// keeps the full captures to be looked at.

#include "engine/core/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Screens/SettingsToggleView.h"
#include "game/Screens/WorldProgressScreen.h"
#include "game/Screens/WorldProgressView.h"
#include "game/Screens/WorldWinScreenController.h"
#include "game/Session/GameController.h"
#include "game/World/WorldController.h"
#include "tests/game/Career/GameBootFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using LibraryOrlix::Screens::Controller::ScreenController;

constexpr int cThumbWidth = 270;
constexpr int cThumbHeight = 480;
// A pixel differs when its channels together move this much (0..3).
constexpr float cPixelTolerance = 0.25f;
// A layout regression moves whole elements; anti-aliasing and the idle
// pulses move a few edge pixels.
constexpr float cMaxDifferingShare = 0.03f;

const std::filesystem::path cReferences = VL_SOURCE_DIR "/tests/game/Screens/pixels/reference";

// Box-filtered down to the thumbnail size: the comparison and the sheet
// see the layout, not the glyph rasterisation of one size.
Engine::Image Thumbnail(const Engine::Image& image)
{
    Engine::Image thumb;
    thumb.width = cThumbWidth;
    thumb.height = cThumbHeight;
    thumb.pixels.assign(static_cast<std::size_t>(cThumbWidth * cThumbHeight * 4), 255);
    const int fx = image.width / cThumbWidth;
    const int fy = image.height / cThumbHeight;
    for (int y = 0; y < cThumbHeight; ++y)
        for (int x = 0; x < cThumbWidth; ++x)
        {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < fy; ++dy)
                for (int dx = 0; dx < fx; ++dx)
                {
                    const Engine::Color c = image.PixelAt(x * fx + dx, y * fy + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            const float n = static_cast<float>(fx * fy);
            thumb.SetPixel(x, y, Engine::Color{r / n, g / n, b / n, 1.0f});
        }
    return thumb;
}

float DifferingShare(const Engine::Image& a, const Engine::Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return 1.0f;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const Engine::Color p = a.PixelAt(x, y);
            const Engine::Color q = b.PixelAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > cPixelTolerance)
                ++differing;
        }
    return static_cast<float>(differing) / static_cast<float>(a.width * a.height);
}

bool Updating()
{
    const char* update = std::getenv("VL_UPDATE_SCREEN_REFERENCES");
    return update && *update && std::string(update) != "0";
}

class ScreensScreenshotTest : public CareerTest::GameBootFixture,
                              public testing::WithParamInterface<std::tuple<const char*, int>>
{
protected:
    void SetUp() override
    {
        GameBootFixture::SetUp();
        Engine::Random::Global().Seed(7);
        windowed = true;
        Boot("always");
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        const int width = std::get<1>(GetParam());
        app->GetWindow()->SetSize({width, width * 16 / 9});
        app->Texts().SetLanguage(Language());
        Frames(2);
    }
    const char* Language() const { return std::get<0>(GetParam()); }
    bool Small() const { return std::get<1>(GetParam()) == 540; }

    // Captures the frame, checks it against its reference and returns it.
    Engine::Image Shot(const std::string& name, int settle = 60)
    {
        Frames(settle); // elements in, counters counted
        const char* keep = std::getenv("VL_SHOTS_DIR");
        const std::string file =
            std::string(Language()) + "-" + name + "-" + std::to_string(std::get<1>(GetParam())) + ".png";
        const std::string path =
            keep ? (std::filesystem::path(keep) / file).string() : (folder / file).string();
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(1.0f / 60.0f);
        app->Render().Renderer().WaitForScreenshots();
        Engine::Image image = Engine::Image::LoadFile(path);
        if (!keep)
            std::remove(path.c_str());
        EXPECT_EQ(image.width, std::get<1>(GetParam())) << name;
        if (image.IsEmpty())
            return image;
        const Engine::Image thumb = Thumbnail(image);
        const std::filesystem::path reference = cReferences / (std::string(Language()) + "-" + name + ".png");
        if (Updating())
        {
            if (Small())
            {
                std::filesystem::create_directories(cReferences);
                EXPECT_TRUE(thumb.WritePng(reference.string()));
                sheet.push_back(thumb);
            }
        }
        else
        {
            const Engine::Image expected = Engine::Image::LoadFile(reference.string());
            EXPECT_FALSE(expected.IsEmpty()) << "no reference " << reference;
            const float share = DifferingShare(thumb, expected);
            EXPECT_LE(share, cMaxDifferingShare)
                << name << " no longer looks like " << reference << " (VL_SHOTS_DIR keeps the capture)";
        }
        return image;
    }
    // Only this screen (and the wallet) up.
    void ShowOnly(ScreenController& screen)
    {
        auto* menu = Find<DefaultNamespace::MainScreenController>();
        if (menu != &screen)
            menu->Toggle(false, true).Done("test");
        screen.Toggle(true).Done("test");
    }
    // Gone at once, once it has finished coming in (a screen still animating
    // refuses to be toggled).
    void HideNow(ScreenController& screen)
    {
        ASSERT_TRUE(RunUntil([&] { return !screen.IsAnimating(); }));
        screen.Toggle(false, true).Done("test");
        ASSERT_FALSE(screen.IsShowing());
    }
    // The share of an object's rectangle that is drawn over (far from the
    // colour at its corner): a label or button that is there is not empty.
    static float Ink(const Engine::Image& image, const Engine::GameObject& object)
    {
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        const Engine::UiRect r = Engine::RectTransformUtility::ScreenRect(*rect);
        int inked = 0;
        int total = 0;
        auto at = [&](int x, int y) { return image.PixelAt(x, image.height - 1 - y); };
        const Engine::Color corner = at(static_cast<int>(r.XMin()), static_cast<int>(r.YMin()));
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); y += 2)
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); x += 2)
            {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                    continue;
                const Engine::Color c = at(x, y);
                ++total;
                if (std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 0.3f)
                    ++inked;
            }
        return total ? static_cast<float>(inked) / static_cast<float>(total) : 0.0f;
    }
    void TearDown() override
    {
        if (Updating() && Small() && !sheet.empty())
            WriteSheet();
        GameBootFixture::TearDown();
    }
    // docs/screens.png: the Chinese screens on the top row, the English ones
    // under them (the English run appends its row to the Chinese one's).
    void WriteSheet()
    {
        const std::string path = VL_SOURCE_DIR "/docs/screens.png";
        Engine::Image previous =
            std::string(Language()) == "en" ? Engine::Image::LoadFile(path) : Engine::Image();
        constexpr int gap = 12;
        const int columns = static_cast<int>(sheet.size());
        const int rowHeight = cThumbHeight + gap;
        const int rows = previous.IsEmpty() ? 1 : previous.height / rowHeight + 1;
        Engine::Image out;
        out.width = gap + columns * (cThumbWidth + gap);
        out.height = gap + rows * rowHeight;
        out.pixels.assign(static_cast<std::size_t>(out.width * out.height * 4), 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.SetPixel(x, y, Engine::Color{0.12f, 0.13f, 0.2f, 1.0f});
        if (!previous.IsEmpty() && previous.width == out.width)
            for (int y = 0; y < previous.height && y < out.height; ++y)
                for (int x = 0; x < previous.width; ++x)
                    out.SetPixel(x, y, previous.PixelAt(x, y));
        const int top = gap + (rows - 1) * rowHeight;
        for (int i = 0; i < columns; ++i)
            for (int y = 0; y < cThumbHeight; ++y)
                for (int x = 0; x < cThumbWidth; ++x)
                    out.SetPixel(gap + i * (cThumbWidth + gap) + x, top + y,
                                 sheet[static_cast<std::size_t>(i)].PixelAt(x, y));
        EXPECT_TRUE(out.WritePng(path));
    }

    std::vector<Engine::Image> sheet;
};

TEST_P(ScreensScreenshotTest, EveryScreenDrawsItsTextsAndButtonsAsItsReference)
{
    auto* data = Find<DefaultNamespace::DataModel>();
    auto* menu = Find<DefaultNamespace::MainScreenController>();
    Engine::Image shot = Shot("menu");
    ASSERT_FALSE(shot.IsEmpty());
    EXPECT_GT(Ink(shot, menu->levelText->Owner()), 0.02f) << "the level label";
    EXPECT_GT(Ink(shot, menu->worldProgressView->worldStartText->Owner()), 0.02f) << "the world's name";
    EXPECT_GT(Ink(shot, menu->playButton->Owner()), 0.3f) << "the play button";

    auto* settings = Find<DefaultNamespace::SettingsToggleView>();
    Tap(settings->Owner());
    shot = Shot("settings");
    EXPECT_TRUE(settings->options->Owner().ActiveSelf());
    EXPECT_GT(Ink(shot, settings->musicToggle->Owner()), 0.3f) << "the music switch";
    Tap(settings->Owner());
    Frames(30);

    // The level-won screen as a bonus level of 25 coins brings it up.
    auto* game = Find<DefaultNamespace::GameController>();
    game->CurrentLevel()->SetCurrencyAwarded(25);
    auto* win = Find<DefaultNamespace::LevelWinScreenController>();
    win->SetShowEarnedText(true);
    ShowOnly(*win);
    shot = Shot("level-won", 160);
    EXPECT_GT(Ink(shot, win->title->Owner()), 0.02f);
    EXPECT_GT(Ink(shot, *win->threebleBtn), 0.3f) << "the triple offer";
    EXPECT_TRUE(win->nextButton->Owner().ActiveSelf()) << "next after 1.3 s";
    HideNow(*win);

    // The last level of the first world won: the bar fills up, the next
    // world's icon bursts.
    data->SetLevelsCompletedSinceNewWorld(9);
    auto* worldWin = Find<DefaultNamespace::WorldWinScreenController>();
    worldWin->SetToCurrent();
    Find<DefaultNamespace::Game::Scripts::World::WorldController>()->IncreaseProgress();
    ShowOnly(*worldWin);
    shot = Shot("world-won", 220);
    EXPECT_GT(Ink(shot, worldWin->worldText->Owner()), 0.02f);
    EXPECT_GT(Ink(shot, worldWin->nextButton->Owner()), 0.3f);
    HideNow(*worldWin);

    // Three levels into the second world.
    data->SetLevelsCompletedSinceNewWorld(3);
    auto* progress = Find<DefaultNamespace::WorldProgressScreen>();
    ShowOnly(*progress);
    shot = Shot("world-progress", 70);
    EXPECT_EQ(progress->worldProgressView->countText->GetText(), "3/10");
    Frames(200);
    HideNow(*progress);

    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    retry->SetTransitionFromRevive(false);
    ShowOnly(*retry);
    shot = Shot("retry");
    EXPECT_GT(Ink(shot, retry->title->Owner()), 0.02f);
    HideNow(*retry);

    auto* revive = Find<DefaultNamespace::ReviveScreenController>();
    ShowOnly(*revive);
    shot = Shot("revive", 320);
    EXPECT_GT(Ink(shot, revive->rvButton->Owner()), 0.3f);
    EXPECT_TRUE(revive->buttonScreenController->IsShowing()) << "the decline button is in";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensScreenshotTest,
                         testing::Combine(testing::Values("zh-CN", "en"), testing::Values(540, 1080)),
                         [](const testing::TestParamInfo<std::tuple<const char*, int>>& info)
                         {
                             std::string name = std::get<0>(info.param);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name + "_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
