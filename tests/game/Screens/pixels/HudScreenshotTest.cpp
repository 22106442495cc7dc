// The in-game HUD and the fever bonus in a real (hidden, offscreen) window,
// booted as `vaultline` boots and played on the fourth-or-later level: the
// fever bar, a bomb countdown and five kill reports mid-level, then the bonus
// with its ribbon, its amount and the beating bar. The captures go to
// VL_SHOTS_DIR when it is set (to be looked at), else they are removed.

#include "game/Autopilot/AutopilotRunner.h"
#include "game/Bonus/BonusSequenceView.h"
#include "game/Currency/BonusCurrencyView.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Items/ShieldController.h"
#include "game/Screens/BonusEarnScreenController.h"
#include "game/Screens/FeverBarAnimator.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/InfoReport.h"
#include "game/Screens/MainScreenController.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Session/GameController.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using DefaultNamespace::ExtraType;

// The parameter is the language, so the whole scenario runs once per language in a newly booted
// application. SetUp brings the game from the loader through the main menu into the level and
// leaves the HUD fully shown; the test body starts from there.
class HudScreenshotTest : public testing::TestWithParam<const char*>
{
protected:
    // The order matters: the data folder and layer table come before the application, and
    // preferences, language, feed and overrides come before the first scene is loaded, because the
    // boot reads them.
    void SetUp() override
    {
        // The process id and language in the name keep runs side by side from sharing saved data.
        folder = std::filesystem::temp_directory_path() /
                 ("vaultline-hud-" + std::to_string(::getpid()) + "-" + std::string(GetParam()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Set before the application is created, so that its saved data goes to the temporary
        // folder and not to the user's own.
        setenv("VAULTLINE_DATA_DIR", folder.c_str(), 1);
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        Engine::ApplicationSettings settings;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        // A missing window or GL context ends the set-up here, before anything is drawn.
        ASSERT_NE(app->GetWindow(), nullptr) << "no window";
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        app->GetWindow()->SetSize({540, 960});
        // Game time advances a sixtieth of a second per frame however long rendering takes, so
        // frame counts below translate directly into game seconds.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03",
                                    "Scenes/Levels/Level 04", "Scenes/Levels/Level 05"});
        // The combat level, played as the fifth: the fever bar is on and the
        // level ends with the bonus.
        app->Prefs().SetInt("Level Index", 4);
        app->Prefs().SetInt("Level Progression", 5);
        app->Texts().SetLanguage(GetParam());
        InstallFeed();
        auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
        overrides->readiness = "never";
        // The cohort without the bonus hides the bar; this run shows it.
        overrides->cohort = "Control";
        app->ProjectContext().BindInstance(overrides);
        // Entry 0 of the build list is the loader, from which the game makes its own way to the
        // menu.
        app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
        DefaultNamespace::MainScreenController* menu = nullptr;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                // Looked up again on every pass because the menu does not exist until its scene
                // has loaded. Waiting for the animation to end keeps the tap from landing on a
                // button that is still moving.
                menu = Find<DefaultNamespace::MainScreenController>();
                return menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        game = Find<DefaultNamespace::GameController>();
        level = game->CurrentLevel();
        ASSERT_NE(level, nullptr);
        // Play is pressed with a real tap at the button's place on screen, so the start goes
        // through the interface as a player's would.
        Tap(menu->playButton->Owner());
        ASSERT_TRUE(RunUntil([&] { return level->IsActivated(); }));
        hud = Find<DefaultNamespace::GameplayScreenController>();
        ASSERT_TRUE(RunUntil([&] { return hud->IsShowing() && !hud->IsAnimating(); }));
    }
    // Also runs when SetUp has stopped early, hence the checks for a missing application. The feed
    // is dropped first because it holds a pointer to this fixture, and the application is gone
    // before its data folder is deleted.
    void TearDown() override
    {
        if (app && app->Input())
            app->Input()->SetFeed({});
        app.reset();
        std::filesystem::remove_all(folder);
        unsetenv("VAULTLINE_DATA_DIR");
    }
    // Turns the pending press or release into a device event when the input system asks for one,
    // then clears both so that it is delivered once. A press takes precedence over a release set
    // at the same time; TapAt runs frames between the two so that neither is lost.
    void InstallFeed()
    {
        app->Input()->SetFeed(
            [this](Engine::InputState& state)
            {
                if (pressAt)
                    state.PointerDown(Engine::InputState::cMouseTouchId, *pressAt);
                else if (releaseAt)
                    state.PointerUp(Engine::InputState::cMouseTouchId, *releaseAt);
                pressAt.reset();
                releaseAt.reset();
            });
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(1.0f / 60.0f);
    }
    // Inactive objects are included, so a screen can be found before it is shown. The result is
    // the first match, or null if there is none.
    template <class T>
    T* Find()
    {
        auto all = app->GetWorld().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Tests the condition before each frame, so one that already holds costs no time, and once
    // more after the last. The default limit of 1200 frames is 20 s of game time, which turns a
    // hang into a failed check.
    bool RunUntil(const std::function<bool()>& done, int limit = 1200)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // Press and release get two frames each, so the interface sees them as separate events.
    void TapAt(glm::vec2 point)
    {
        pressAt = point;
        Frames(2);
        releaseAt = point;
        Frames(2);
    }
    void Tap(const Engine::GameObject& target)
    {
        const auto* rect = target.GetComponent<Engine::RectTransform>();
        // A fatal check in a helper leaves only the helper; callers notice a missed tap when their
        // next wait runs out.
        ASSERT_NE(rect, nullptr);
        TapAt(Engine::RectTransformUtility::ScreenRect(*rect).Center());
    }
    // Captures the next frame and reads it back from the file. The request has to precede the
    // frame, and the wait has to precede the load, or the image would be missing or incomplete.
    Engine::Image Shot(const std::string& name)
    {
        const char* keep = std::getenv("VL_SHOTS_DIR");
        // The language is part of the name so that the runs do not overwrite each other's captures
        // in a shared folder.
        const std::string file = "hud-" + std::string(GetParam()) + "-" + name + ".png";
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
    // Pixels passing `test` inside an interface object's rectangle.
    static int Count(const Engine::Image& image, const Engine::GameObject& object,
                     const std::function<bool(const Engine::Color&)>& test)
    {
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        const Engine::UiRect r = Engine::RectTransformUtility::ScreenRect(*rect);
        int count = 0;
        // Interface rows count from the bottom and image rows from the top, so y is flipped on
        // reading: in an image 960 high, y 0 reads row 959. Parts of the rectangle outside the
        // image are skipped, so an object off screen counts 0.
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                    test(image.PixelAt(x, image.height - 1 - y)))
                    ++count;
        return count;
    }
    // The colour ranges are wide enough for blended edges and they overlap: (0.9, 0.7, 0.2) is
    // both orange and golden. They are meaningful only within the rectangle of the object being
    // checked.
    static bool Orange(const Engine::Color& c)
    {
        return c.r > 0.85f && c.g > 0.35f && c.g < 0.8f && c.b < 0.3f;
    }
    static bool Golden(const Engine::Color& c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.4f; }
    static bool Red(const Engine::Color& c) { return c.r > 0.75f && c.g < 0.45f && c.b < 0.35f; }

    std::filesystem::path folder;
    TestSupport::LogCapture log;
    std::unique_ptr<Engine::Application> app;
    // At most one pending event of each kind, set by TapAt and consumed by the feed.
    std::optional<glm::vec2> pressAt;
    std::optional<glm::vec2> releaseAt;
    // Found in the running world and not owned here; they are of no use once TearDown has
    // destroyed the application.
    DefaultNamespace::GameController* game = nullptr;
    DefaultNamespace::LevelController* level = nullptr;
    DefaultNamespace::GameplayScreenController* hud = nullptr;
};

TEST_P(HudScreenshotTest, TheHudMidLevelAndTheFeverBonus)
{
    // Mid-level: a fever of two thirds, a detonator's countdown and a burst
    // of five reports.
    hud->OnFeverChanged(0.66f);
    // The countdown of 3 s must still be running at the capture. The four waits of 16 frames and
    // the 6 at the end take about 1.2 s, leaving room for the queue to drain.
    DefaultNamespace::RemoteController::BeginTimer.Invoke(3.0f);
    const ExtraType extras[] = {ExtraType::quietkill, ExtraType::multiKill, ExtraType::boomKill,
                                ExtraType::avoidBullet, ExtraType::defend};
    DefaultNamespace::ComputerPlayerController::ComputerPlayerExtra.Invoke(extras[0]);
    for (int i = 1; i < 5; ++i)
    {
        // 16 frames are 0.27 s, just over the quarter second between reports, so each report can
        // appear before the next one is raised.
        Frames(16);
        DefaultNamespace::ComputerPlayerController::ComputerPlayerExtra.Invoke(extras[i]);
    }
    ASSERT_TRUE(RunUntil([&] { return hud->QueuedReports() == 0; }));
    // A few frames more let the last popup come into view before the capture.
    Frames(6);
    EXPECT_EQ(hud->ReportsInUse(), 5u) << "five reports in the air at once";
    Engine::Image mid = Shot("mid-level");
    // Without this an image that failed to load would show up only as pixel counts of 0.
    ASSERT_GT(mid.width, 0);
    EXPECT_GT(Count(mid, hud->feverFillImage->Owner(), Orange), 200) << "the bar's fill is drawn";
    // Summed over the active popups, so the check does not depend on how much of each one is
    // visible.
    int golden = 0;
    for (auto* report : hud->reportRoot->GetComponentsInChildren<DefaultNamespace::InfoReport>())
        golden += Count(mid, report->Owner(), Golden);
    EXPECT_GT(golden, 400) << "the reports' golden text is drawn";
    auto* countdown = Find<DefaultNamespace::BombCountdownView>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->IsCounting());
    EXPECT_GT(Count(mid, *countdown->timer, Red), 200) << "the countdown ring is drawn";
    // Ends the countdown started by hand, so it does not run on into the bonus.
    DefaultNamespace::RemoteController::StopTimer.Invoke();

    // The bonus: the level run to its chest by the thumb, then pounded.
    Engine::Container* context = app->Scenes().ContextOf(level->Owner().Scene());
    // A full fever, whatever the level's count of opponents: a long bonus to look at.
    for (int kill = 0; kill < std::max(1, level->MaximumAttainablePoints()); ++kill)
        context->Bus()->Fire(
            DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    std::string error;
    // The autopilot plays the level to its end; if it cannot, the error text it filled in becomes
    // the failure message.
    auto pilot = DefaultNamespace::AutopilotRunner::Run(*app, level->Owner().Scene(), "finish", 6000, error);
    ASSERT_TRUE(pilot) << error;
    // Installed again after the autopilot's run, so that the taps below reach the device through
    // this fixture's feed.
    InstallFeed();
    auto* bonus = level->GetBonusSequenceView();
    ASSERT_TRUE(RunUntil([&] { return bonus->IsPlaying(); }));
    auto* earn = Find<DefaultNamespace::BonusEarnScreenController>();
    // Six taps of 4 frames with 10 frames between them take 84 frames, or 1.4 s, a steady pounding
    // in the middle of the 540-wide screen.
    for (int i = 0; i < 6; ++i)
    {
        TapAt({270.0f, 300.0f});
        Frames(10);
    }
    // The first gems land on the bonus amount while the countdown runs on.
    EXPECT_TRUE(RunUntil([&] { return earn->bonusCurrencyView->TargetAmount() > 0; }, 150))
        << "the bonus amount counts up";
    Frames(20);
    // The beating bar belongs to a bonus in progress, so this must hold before the animator's
    // state and the capture mean anything.
    ASSERT_TRUE(bonus->IsPlaying());
    EXPECT_EQ(hud->feverAnimator->State(), DefaultNamespace::FeverBarAnimator::EState::QuickPound);
    Engine::Image pounding = Shot("bonus");
    // The ribbon is the second of the screen's elements; at() throws if the list is shorter, so a
    // changed screen cannot lead to a stray read.
    const auto* caption = earn->screenElementControllers.at(1).Get();
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(Count(pounding, caption->Owner(), Red), 400) << "the bonus ribbon is drawn";
}

// Test names may hold only letters, digits and underscores, which rules out the hyphen in zh-CN,
// so each language gets a plain word. The parameter is wrapped in a string because comparing the
// char pointers would compare addresses.
INSTANTIATE_TEST_SUITE_P(Languages, HudScreenshotTest, testing::Values("zh-CN", "en"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param) == "zh-CN" ? "Chinese" : "English"; });

} // namespace
