// The game as `vaultline` boots it (loader, then the main scene), driven by
// taps on the real buttons through the application's input feed.

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/AppEvents.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/scene/Transform.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "game/Autopilot/AutopilotRunner.h"
#include "game/Bonus/BonusSequenceView.h"
#include "game/Currency/CurrencyCounterScreenElementController.h"
#include "game/Camera/CameraController.h"
#include "game/Career/CareerMenuButtons.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Levels/LevelController.h"
#include "game/Loader/LoadNextSceneController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Screens/BonusEarnScreenController.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Screens/UIQuitGame.h"
#include "game/Screens/WorldProgressScreen.h"
#include "game/Screens/WorldWinScreenController.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Session/GameController.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "game/World/SkyboxView.h"
#include "game/World/WorldController.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/Miscellaneous/Controller/Timer.h"
#include "library/Screens/Controller/ScreenElementController.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace
{

using DefaultNamespace::GameController;

class SessionFlowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("vaultline-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("VAULTLINE_DATA_DIR", folder.c_str(), 1);
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        MakeApp();
    }
    void MakeApp()
    {
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"});
        InstallFeed();
    }
    // The process killed and started again on the same data folder: only
    // what was already written survives.
    DefaultNamespace::MainScreenController& Relaunch(const std::string& readiness)
    {
        app.reset();
        MakeApp();
        return BootToMenu(readiness);
    }
    // Scripted touches reach the game the way a finger's do.
    void InstallFeed()
    {
        app->Input()->SetFeed(
            [this](Engine::InputState& state)
            {
                if (backKey)
                    state.SetKey(Engine::EKey::Back, true);
                else if (state.KeyHeld(Engine::EKey::Back))
                    state.SetKey(Engine::EKey::Back, false);
                backKey = false;
                if (pressAt)
                    state.PointerDown(Engine::InputState::cMouseTouchId, *pressAt);
                else if (releaseAt)
                    state.PointerUp(Engine::InputState::cMouseTouchId, *releaseAt);
                pressAt.reset();
                releaseAt.reset();
            });
    }
    // The level's own route flown by the autopilot's thumb through the
    // stick; then the taps of this test again.
    std::string Fly(DefaultNamespace::LevelController& level, const std::string& route)
    {
        std::string error;
        std::unique_ptr<DefaultNamespace::Autopilot> pilot =
            DefaultNamespace::AutopilotRunner::Run(*app, level.Owner().Scene(), route, 6000, error);
        InstallFeed();
        if (!pilot)
            return "not flown: " + error;
        return DefaultNamespace::Autopilot::ResultName(pilot->GetReport().result);
    }
    // `readiness` is the simulated channel's rule for this run ("never": no
    // interstitial, no revive video).
    void Boot(const std::string& readiness)
    {
        auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
        overrides->readiness = readiness;
        app->ProjectContext().BindInstance(overrides);
        app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
    }
    void TearDown() override
    {
        app.reset();
        std::filesystem::remove_all(folder);
        unsetenv("VAULTLINE_DATA_DIR");
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(1.0f / 60.0f);
    }
    template <class T>
    T* Find()
    {
        auto all = app->GetWorld().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Runs frames until `done` holds (at most `limit`); false when it never did.
    template <class F>
    bool RunUntil(F done, int limit = 1200)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // A tap where no button is: the middle of the screen.
    void TapScreen()
    {
        const auto* rect = Find<DefaultNamespace::BonusEarnScreenController>()
                               ->Owner()
                               .GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 centre = Engine::RectTransformUtility::ScreenRect(*rect).Center();
        pressAt = centre;
        Frames(2);
        releaseAt = centre;
        Frames(2);
    }
    void Tap(const Engine::GameObject& button)
    {
        const auto* rect = button.GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const Engine::UiRect r = Engine::RectTransformUtility::ScreenRect(*rect);
        const glm::vec2 centre = r.Center();
        pressAt = centre;
        Frames(2);
        releaseAt = centre;
        Frames(2);
    }
    std::string StatisticsLog() const
    {
        std::ifstream in(folder / "channel-statistics.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::filesystem::path folder;
    TestSupport::LogCapture log;
    std::unique_ptr<Engine::Application> app;
    std::optional<glm::vec2> pressAt;
    std::optional<glm::vec2> releaseAt;
    bool backKey = false;

    // Boots and waits for the interactive main menu.
    DefaultNamespace::MainScreenController& BootToMenu(const std::string& readiness)
    {
        Boot(readiness);
        DefaultNamespace::MainScreenController* menu = nullptr;
        EXPECT_TRUE(RunUntil(
            [&]
            {
                menu = Find<DefaultNamespace::MainScreenController>();
                return menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        return *menu;
    }
    // From the menu into play; the level in play.
    DefaultNamespace::LevelController& PlayFromMenu(DefaultNamespace::MainScreenController& menu)
    {
        GameController* game = Find<GameController>();
        DefaultNamespace::LevelController* level = game->CurrentLevel();
        Tap(menu.playButton->Owner());
        EXPECT_TRUE(RunUntil([&] { return level->IsActivated(); }));
        return *level;
    }
    float TimeScale() { return app->GetRuntime().GetTime().TimeScale(); }
    template <class T>
    bool ShownAndIdle(T* screen)
    {
        return screen && screen->IsShowing() && !screen->IsAnimating();
    }
    LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController& Levels()
    {
        return *Find<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>();
    }
};

TEST_F(SessionFlowTest, LaunchShowsTheMenuAndThePlayButtonStartsTheLevel)
{
    Boot("always");
    auto menuUp = [&]
    {
        auto* menu = Find<DefaultNamespace::MainScreenController>();
        return menu && menu->IsShowing() && !menu->IsAnimating();
    };
    ASSERT_TRUE(RunUntil(menuUp)) << "the loader hands over and the menu comes up";
    GameController* game = Find<GameController>();
    ASSERT_NE(game, nullptr);
    DefaultNamespace::LevelController* level = game->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelName(), "Level 01");
    EXPECT_FALSE(level->IsActivated()) << "loaded, not started, under the menu";
    EXPECT_FALSE(Find<DefaultNamespace::DataModel>()->IsFirstLaunch());
    EXPECT_EQ(app->Scenes().SceneName(app->Scenes().ActiveScene()), "Main Scene");
    EXPECT_EQ(app->Scenes().FindScene("Loader"), Engine::SceneId{}) << "the loader removed itself";

    auto* menu = Find<DefaultNamespace::MainScreenController>();
    ASSERT_TRUE(menu->playButton.IsValid());
    Tap(menu->playButton->Owner());
    auto* hud = Find<DefaultNamespace::GameplayScreenController>();
    ASSERT_TRUE(RunUntil([&] { return level->IsActivated(); })) << "play starts the level";
    EXPECT_TRUE(hud->IsShowing());
    EXPECT_FALSE(menu->IsShowing());
    EXPECT_NE(StatisticsLog().find("\"start_level\""), std::string::npos) << StatisticsLog();
}

TEST_F(SessionFlowTest, ALossWithNoVideoOffersTheRetryAndRetryReloadsTheLevelUnderTheMenu)
{
    Boot("never");
    auto* menu = Find<DefaultNamespace::MainScreenController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            menu = Find<DefaultNamespace::MainScreenController>();
            return menu && menu->IsShowing() && !menu->IsAnimating();
        }));
    GameController* game = Find<GameController>();
    DefaultNamespace::LevelController* first = game->CurrentLevel();
    Tap(menu->playButton->Owner());
    ASSERT_TRUE(RunUntil([&] { return first->IsActivated(); }));

    ASSERT_EQ(Fly(*first, "fall"), "lost") << "the thumb steers off the side into the kill zone";
    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    ASSERT_TRUE(RunUntil([&] { return retry->IsShowing() && !retry->IsAnimating(); }))
        << "no kill: no revive offer";
    EXPECT_NE(StatisticsLog().find("\"fail_level\""), std::string::npos) << StatisticsLog();

    const std::string firstId = first->LevelInstanceId();
    Tap(retry->retryButton->Owner());
    ASSERT_TRUE(RunUntil([&] { return menu->IsShowing() && !menu->IsAnimating() && game->CurrentLevel(); }));
    DefaultNamespace::LevelController* again = game->CurrentLevel();
    EXPECT_EQ(again->LevelName(), "Level 01") << "a lost level is played again";
    EXPECT_NE(again->LevelInstanceId(), firstId);
    EXPECT_FALSE(retry->IsShowing());
}

// The finish is reached (what the finish gate reports), the level-won screen
// comes up with the counters stored, and its next button starts the next
// level at once, with the world progress shown on the way.
TEST_F(SessionFlowTest, AWonLevelShowsTheWinScreenAndContinueStartsTheNextLevel)
{
    auto& menu = BootToMenu("never");
    DefaultNamespace::LevelController& first = PlayFromMenu(menu);
    auto* progress = Find<DefaultNamespace::WorldProgressScreen>();
    int progressShows = 0;
    Engine::ScopedConnection counting = progress->PreToggle.Subscribe(
        [&](bool show, bool)
        {
            if (show)
                ++progressShows;
        });

    ASSERT_EQ(Fly(first, "finish"), "won") << "the thumb runs the level to its finish";
    auto* win = Find<DefaultNamespace::LevelWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(win); }));
    EXPECT_EQ(first.CurrencyAwarded(), 10) << "the default chest reward";
    EXPECT_EQ(Levels().LevelIndex(), 1);
    EXPECT_EQ(Levels().LevelProgression(), 2);
    EXPECT_EQ(Find<DefaultNamespace::DataModel>()->LevelsCompletedSinceNewWorld(), 1);
    EXPECT_NE(StatisticsLog().find(R"("event": "finish_level", "level": "1", "coins": "0")"),
              std::string::npos)
        << StatisticsLog();

    Engine::Ref<DefaultNamespace::LevelController> old(&first);
    Tap(win->nextButton->Owner());
    GameController* game = Find<GameController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* next = game->CurrentLevel();
            return next && next != old.Get() && next->IsActivated();
        }));
    EXPECT_EQ(game->CurrentLevel()->LevelName(), "Level 02");
    EXPECT_TRUE(RunUntil([&] { return !old.IsValid(); })) << "the old level is unloaded";
    EXPECT_FALSE(win->IsShowing());
    EXPECT_TRUE(Find<DefaultNamespace::GameplayScreenController>()->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return progressShows == 1 && !progress->IsShowing(); }))
        << "the world progress runs its show, then hides";
}

TEST_F(SessionFlowTest, WinningTheLastLevelOfAWorldShowsTheWorldWinAndSkipsTheProgress)
{
    auto& menu = BootToMenu("never");
    Find<DefaultNamespace::DataModel>()->SetLevelsCompletedSinceNewWorld(9);
    DefaultNamespace::LevelController& first = PlayFromMenu(menu);
    auto* progress = Find<DefaultNamespace::WorldProgressScreen>();
    int progressShows = 0;
    Engine::ScopedConnection counting = progress->PreToggle.Subscribe(
        [&](bool show, bool)
        {
            if (show)
                ++progressShows;
        });

    ASSERT_EQ(Fly(first, "finish"), "won");
    auto* worldWin = Find<DefaultNamespace::WorldWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(worldWin); }));
    EXPECT_EQ(worldWin->ShownWorld(), 0) << "the world just completed, not the next";
    EXPECT_FALSE(Find<DefaultNamespace::LevelWinScreenController>()->IsShowing());
    auto* data = Find<DefaultNamespace::DataModel>();
    EXPECT_EQ(data->WorldIndex(), 1);
    EXPECT_EQ(data->LevelsCompletedSinceNewWorld(), 0);

    Engine::Ref<DefaultNamespace::LevelController> old(&first);
    Tap(worldWin->nextButton->Owner());
    GameController* game = Find<GameController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* next = game->CurrentLevel();
            return next && next != old.Get() && next->IsActivated();
        }));
    RunUntil([] { return false; }, 180);
    EXPECT_EQ(progressShows, 0);
}

// From the fourth level on a won level ends with the fever bonus: the
// player's taps pound the chest faster than it pounds by itself, every
// punch's gems are credited once, and the balance is stored when the bonus
// ends; the level-won screen then counts the bonus.
TEST_F(SessionFlowTest, TheBonusSequenceIsPlayedThroughTapsAndItsRewardCredited)
{
    app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                "Scenes/Levels/Level 02", "Scenes/Levels/Level 03", "Scenes/Levels/Level 04",
                                "Scenes/Levels/Level 05"});
    app->Prefs().SetInt("Level Index", 4);
    app->Prefs().SetInt("Level Progression", 5);
    auto& menu = BootToMenu("never");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    ASSERT_EQ(level.LevelProgression(), 5);
    auto* hud = Find<DefaultNamespace::GameplayScreenController>();
    ASSERT_NE(hud->feverScreenElementController.Get(), nullptr);
    EXPECT_TRUE(hud->feverScreenElementController->IsActive()) << "the fever bar shows from the fourth level";
    Engine::Container* levelContext = app->Scenes().ContextOf(level.Owner().Scene());
    levelContext->Bus()->Fire(
        DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));

    ASSERT_EQ(Fly(level, "finish"), "won");
    auto* bonus = level.GetBonusSequenceView();
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(RunUntil([&] { return bonus->IsPlaying(); })) << "the bonus starts after the finish";
    auto* data = Find<DefaultNamespace::DataModel>();
    const int balanceAtStart = data->Currency();
    EXPECT_TRUE(Find<DefaultNamespace::BonusEarnScreenController>()->IsShowing());
    EXPECT_GT(bonus->FeverDuration(), 0.0f);
    for (int i = 0; i < 8 && bonus->IsPlaying(); ++i)
    {
        TapScreen();
        Frames(8);
    }
    EXPECT_GT(bonus->TappedPunches(), 0) << "taps reach the bonus";

    auto* win = Find<DefaultNamespace::LevelWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(win); }, 2400));
    EXPECT_TRUE(bonus->WasPlayed());
    EXPECT_TRUE(level.BonusSequenceWasPlayed());
    EXPECT_GT(bonus->PunchesPerformed(), bonus->TappedPunches()) << "it also pounds by itself";
    EXPECT_EQ(bonus->CurrencyAwarded(), 2 * bonus->PunchesPerformed()) << "two gems a punch";
    EXPECT_EQ(level.CurrencyAwarded(), bonus->CurrencyAwarded());
    EXPECT_EQ(data->Currency(), balanceAtStart + bonus->CurrencyAwarded()) << "every gem credited once";
    EXPECT_EQ(app->Prefs().GetInt("Currency", -1), data->Currency()) << "and stored";
    EXPECT_TRUE(win->currencyCounterScreenElementController->IsActive()) << "the win screen counts the bonus";
    EXPECT_FALSE(Find<DefaultNamespace::BonusEarnScreenController>()->IsShowing());
}

// The revive is offered after a kill while a video is ready; closing the
// video early is not watching it, so the retry screen takes over.
TEST_F(SessionFlowTest, ALossAfterAKillOffersTheReviveAndAVideoClosedEarlyLeadsToTheRetry)
{
    auto& menu = BootToMenu("always");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    Engine::Container* levelContext = app->Scenes().ContextOf(level.Owner().Scene());
    ASSERT_NE(levelContext, nullptr);
    levelContext->Bus()->Fire(
        DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    EXPECT_EQ(level.EnemiesKilled(), 1);

    ASSERT_EQ(Fly(level, "fall"), "lost");
    EXPECT_TRUE(RunUntil([&] { return TimeScale() < 0.06f; })) << "slow motion to 0.05";
    auto* revive = Find<DefaultNamespace::ReviveScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(revive); }))
        << "retry shown: " << Find<DefaultNamespace::RetryScreenController>()->IsShowing() << " revive "
        << revive->IsShowing() << revive->IsAnimating() << " scale " << TimeScale();
    Tap(revive->rvButton->Owner());
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    ASSERT_TRUE(RunUntil([&] { return overlay->IsShowingPage(); }));
    ASSERT_NE(overlay->CloseButton(), nullptr);
    Tap(overlay->CloseButton()->Owner());
    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(retry); }));
    EXPECT_TRUE(retry->TransitionFromRevive());
    EXPECT_FALSE(revive->IsShowing());
    EXPECT_FALSE(level.RevivedOnce());
}

TEST_F(SessionFlowTest, TheBackKeyOpensTheQuitDialogAndCancelResumesTheGame)
{
    auto& menu = BootToMenu("never");
    PlayFromMenu(menu);
    auto* dialog = Find<DefaultNamespace::UIQuitGame>();
    backKey = true;
    Frames(2);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f) << "the game holds still under the dialog";
    Tap(dialog->cancelButton->Owner());
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(SessionFlowTest, LosingFocusMidLevelPausesAndFocusResumes)
{
    auto& menu = BootToMenu("never");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    app->GetRuntime().Events().RaiseFocus(false);
    Frames(2);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(level.IsActivated());
    app->GetRuntime().Events().RaiseFocus(true);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(level.IsActivated());
}

TEST_F(SessionFlowTest, AReviveVideoWatchedToTheEndRevivesThePlayerAndTheLevelCanStillBeWon)
{
    auto& menu = BootToMenu("always");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    Engine::Container* levelContext = app->Scenes().ContextOf(level.Owner().Scene());
    levelContext->Bus()->Fire(
        DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    ASSERT_NE(level.GetHumanPlayerController(), nullptr) << "the level holds its player";

    ASSERT_EQ(Fly(level, "fall"), "lost") << "the thumb steers off the side into the kill zone";
    EXPECT_TRUE(level.GetHumanPlayerController()->IsDead());
    auto* revive = Find<DefaultNamespace::ReviveScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(revive); }));
    Tap(revive->rvButton->Owner());
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    ASSERT_TRUE(RunUntil([&] { return overlay->IsRewardEarned(); }, 3000)) << "the video plays to its end";
    Tap(overlay->CloseButton()->Owner());
    ASSERT_TRUE(RunUntil([&] { return level.IsActivated() && !revive->IsShowing(); }))
        << "revived and back in play";
    EXPECT_TRUE(level.RevivedOnce());
    EXPECT_TRUE(RunUntil([&] { return TimeScale() == 1.0f; }));
    EXPECT_TRUE(Find<DefaultNamespace::GameplayScreenController>()->IsShowing());
    EXPECT_FALSE(Find<DefaultNamespace::RetryScreenController>()->IsShowing());
    EXPECT_EQ(level.GetFailScreen(), static_cast<LibraryOrlix::Screens::Controller::ScreenController*>(
                                         Find<DefaultNamespace::RetryScreenController>()))
        << "one revive per level";

    EXPECT_FALSE(level.GetHumanPlayerController()->IsDead()) << "revived at a safe place";
    ASSERT_EQ(Fly(level, "after-revive"), "won");
    EXPECT_TRUE(RunUntil([&] { return ShownAndIdle(Find<DefaultNamespace::LevelWinScreenController>()); }));
}

TEST_F(SessionFlowTest, TheLoaderCountsEveryPercentOnePerFrameAndHandsOverAtAHundred)
{
    Boot("never");
    ASSERT_TRUE(RunUntil([&] { return Find<DefaultNamespace::LoadNextSceneController>() != nullptr; }));
    std::vector<int> shown;
    DefaultNamespace::LoadNextSceneController* loader = nullptr;
    for (int frame = 0; frame < 400; ++frame)
    {
        Frames(1);
        loader = Find<DefaultNamespace::LoadNextSceneController>();
        if (!loader || loader->Owner().IsDestroyPending())
            break;
        const int percent = loader->CurrentProgress();
        if (shown.empty() || shown.back() != percent)
            shown.push_back(percent);
        ASSERT_TRUE(loader->txt.IsValid());
        EXPECT_EQ(loader->txt->GetText(), DefaultNamespace::LoadNextSceneController::Label(percent));
        ASSERT_LE(percent - (shown.size() > 1 ? shown[shown.size() - 2] : 0), 1)
            << "one percent a frame at most";
        EXPECT_EQ(app->Scenes().SceneName(app->Scenes().ActiveScene()), "Loader") << "the main scene waits";
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_TRUE(RunUntil([&] { return Find<DefaultNamespace::MainScreenController>() != nullptr; }));
    EXPECT_EQ(DefaultNamespace::LoadNextSceneController::Label(42), "正在加载中......(42%)");
}

TEST_F(SessionFlowTest, TheMainContextHandsOutTheCurrentLevelAFreshTimerEachTimeAndQuietOptionalSignals)
{
    BootToMenu("never");
    Engine::Container* main = app->Scenes().ContextOf(app->Scenes().FindScene("Main Scene"));
    ASSERT_NE(main, nullptr);
    GameController* game = Find<GameController>();
    EXPECT_EQ(main->Resolve<Engine::Ref<DefaultNamespace::LevelController>>().Get(), game->CurrentLevel());
    // The upgrade button's cheer reaches the player of the level shown.
    DefaultNamespace::HumanPlayerController* player = game->CurrentLevel()->GetHumanPlayerController();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(main->Resolve<Engine::Ref<DefaultNamespace::IPlayerCheer>>().Get(),
              static_cast<DefaultNamespace::IPlayerCheer*>(player));
    auto first = main->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>();
    auto second = main->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>();
    EXPECT_TRUE(first.IsValid() && second.IsValid());
    EXPECT_NE(first.Get(), second.Get());
    // A level's context also makes timers of its own.
    Engine::Container* level = app->Scenes().ContextOf(game->CurrentLevel()->Owner().Scene());
    EXPECT_TRUE(level->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>().IsValid());

    log.Clear();
    main->Bus()->Fire(DefaultNamespace::CurrencyAwardedSignal{});
    level->Bus()->Fire(LibraryOrlix::LevelManagement::Signals::LevelResetSignal{});
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Warning).empty());
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Error).empty());
}

TEST_F(SessionFlowTest, TheFailScreenIsTheReviveOnlyAfterAKillWithAVideoReady)
{
    struct Case
    {
        const char* readiness;
        bool kill;
        bool revive;
    };
    for (const Case c :
         {Case{"always", true, true}, Case{"always", false, false}, Case{"never", true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.readiness << (c.kill ? " with a kill" : " without a kill"));
        TearDown();
        SetUp();
        auto& menu = BootToMenu(c.readiness);
        DefaultNamespace::LevelController& level = PlayFromMenu(menu);
        if (c.kill)
        {
            app->Scenes()
                .ContextOf(level.Owner().Scene())
                ->Bus()
                ->Fire(DefaultNamespace::ComputerDieSignal(
                    Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
        }
        auto* revive = static_cast<LibraryOrlix::Screens::Controller::ScreenController*>(
            Find<DefaultNamespace::ReviveScreenController>());
        auto* retry = Find<DefaultNamespace::RetryScreenController>();
        retry->SetTransitionFromRevive(true);
        EXPECT_EQ(level.GetFailScreen(), c.revive ? revive : retry);
        if (!c.revive)
        {
            EXPECT_FALSE(retry->TransitionFromRevive());
        }
        EXPECT_EQ(level.TotalPointsAttained(), c.kill ? 1 : 0);
    }
}

TEST_F(SessionFlowTest, ObjectsRegisteredWithALevelGoWithIt)
{
    auto& menu = BootToMenu("never");
    (void)menu;
    GameController* game = Find<GameController>();
    DefaultNamespace::LevelController* level = game->CurrentLevel();
    Engine::GameObject& made = app->GetWorld().CreateObject("Material copy holder");
    Engine::Ref<Engine::GameObject> handle(&made);
    level->RegisterDestroyObject(made);
    auto unload =
        Levels().UnloadLevel(Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(level));
    ASSERT_TRUE(RunUntil([&] { return !unload.IsPending(); }));
    EXPECT_FALSE(handle.IsValid());
}

// The console's clear-all forgets the progress and rebuilds the game from
// its loader; done twice, the first session's controller (gone with its
// scene) is not called again.
TEST_F(SessionFlowTest, ClearAllForgetsTheProgressAndRebuildsTheGameFromItsLoader)
{
    BootToMenu("never");
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        GameController* before = Find<GameController>();
        ASSERT_NE(before, nullptr);
        Engine::Ref<GameController> old(before);
        Find<DefaultNamespace::DataModel>()->SetCurrency(77);
        Levels().SetLevelIndex(2);
        std::vector<Engine::DebugPage*> pages;
        for (const auto& page : app->Console().Pages())
            if (page->Title() == "Debug Options") // the developer page carries the clear-all
                pages.push_back(page.get());
        ASSERT_EQ(pages.size(), 1u) << "one page, of the live scene";
        ASSERT_TRUE(pages.front()->Invoke("ClearAllData"));
        ASSERT_TRUE(RunUntil(
            [&]
            {
                auto* menu = Find<DefaultNamespace::MainScreenController>();
                GameController* now = Find<GameController>();
                return !old.IsValid() && now && menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        EXPECT_EQ(Find<DefaultNamespace::DataModel>()->Currency(),
                  DefaultNamespace::DataModel::CurrencyDefaultValue());
        EXPECT_EQ(Levels().LevelIndex(), 0);
        EXPECT_EQ(Find<GameController>()->CurrentLevel()->LevelName(), "Level 01");
    }
}

// The world around the levels: the menu already shows the sky of the world
// being played, the sky keeps up with the camera, and the continue into a
// new world blends it to that world's colours.
TEST_F(SessionFlowTest, TheSkyWearsTheCurrentWorldFromTheMenuOnAndFollowsTheCamera)
{
    using DefaultNamespace::Game::Scripts::SkyboxView;
    auto& menu = BootToMenu("never");
    auto* sky = Find<SkyboxView>();
    ASSERT_NE(sky, nullptr) << "the main scene carries the sky";
    auto* camera = Find<DefaultNamespace::CameraController>();
    ASSERT_EQ(sky->Target(), &camera->Owner());
    const auto& worlds = Find<DefaultNamespace::Game::Scripts::World::WorldController>();
    auto skyColour = [&] { return sky->sky->GetMaterial()->GetColor(); };
    auto sameColour = [](const Engine::Color& c, const glm::vec4& v)
    { return std::abs(c.r - v.r) < 1e-3f && std::abs(c.g - v.g) < 1e-3f && std::abs(c.b - v.b) < 1e-3f; };
    const glm::vec4 first = worlds->CurrentWorldStyle().skyColor;
    EXPECT_TRUE(sameColour(skyColour(), first)) << "the menu shows the first world's sky";
    EXPECT_FLOAT_EQ(sky->sky->Owner().GetTransform().Position().z, camera->GetTransform().Position().z);

    Find<DefaultNamespace::DataModel>()->SetLevelsCompletedSinceNewWorld(9);
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    ASSERT_EQ(Fly(level, "finish"), "won");
    auto* worldWin = Find<DefaultNamespace::WorldWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(worldWin); }));
    const glm::vec4 next = worlds->CurrentWorldStyle().skyColor;
    ASSERT_FALSE(sameColour(Engine::Color(first.r, first.g, first.b, 1.0f), next)) << "two worlds, two skies";
    EXPECT_TRUE(sameColour(skyColour(), first)) << "the sky changes with the next level, not before";

    Engine::Ref<DefaultNamespace::LevelController> old(&level);
    Tap(worldWin->nextButton->Owner());
    GameController* game = Find<GameController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* current = game->CurrentLevel();
            return current && current != old.Get() && current->IsActivated();
        }));
    EXPECT_TRUE(sameColour(skyColour(), next)) << "blended to the new world's sky by the time it starts";
    Frames(1);
    EXPECT_FLOAT_EQ(sky->sky->Owner().GetTransform().Position().z, camera->GetTransform().Position().z)
        << "the sky moved on with the camera to the next level";
}

// The menu's ways into the career and the shop: a look at the career and
// back to the menu, then a skin bought with gems and put on, kept by a
// process killed right after the purchase, and worn by the player of this
// level and of the next.
TEST_F(SessionFlowTest, TheCareerOpensAndClosesAndABoughtSkinIsKeptAndWornFromLevelToLevel)
{
    auto* menu = &BootToMenu("never");
    Find<DefaultNamespace::DataModel>()->SetCurrency(350);
    auto* buttons = Find<DefaultNamespace::CareerMenuButtons>();
    ASSERT_NE(buttons, nullptr);
    Tap(buttons->careerButton->Owner());
    auto* career = Find<DefaultNamespace::CareerScreen>();
    ASSERT_TRUE(career->Owner().IsActiveInHierarchy()) << "the career button opens the career";
    EXPECT_FALSE(buttons->pushItems.front()->ActiveSelf()) << "the menu's title makes way";
    Tap(career->closeButton->Owner());
    EXPECT_FALSE(career->Owner().IsActiveInHierarchy());
    EXPECT_TRUE(buttons->pushItems.front()->ActiveSelf()) << "back on the menu";
    EXPECT_TRUE(ShownAndIdle(menu));

    Tap(buttons->shopButton->Owner());
    auto* shop = Find<DefaultNamespace::UIChangeSkin>();
    ASSERT_TRUE(shop->Owner().IsActiveInHierarchy()) << "the shop button opens the shop";
    Tap(shop->ContentParent->GetTransform().GetChild(1)->Owner()); // 300 gems
    Tap(shop->BuyBtn->Owner());
    EXPECT_EQ(Find<DefaultNamespace::DataModel>()->Currency(), 50);
    Tap(shop->closeButton->Owner());

    menu = &Relaunch("never");
    EXPECT_EQ(Find<DefaultNamespace::DataModel>()->Currency(), 50) << "the price was paid for good";
    auto* career2 = Find<DefaultNamespace::GameDataManager>();
    EXPECT_TRUE(career2->GetPlayerCharacterData().UnlockDict.at(1)) << "and the skin is owned";
    EXPECT_EQ(career2->GetCurrentSelectedCharacter(), 1) << "and put on";

    auto worn = [&](DefaultNamespace::LevelController& level)
    {
        DefaultNamespace::HumanPlayerController* player = level.GetHumanPlayerController();
        auto* visual = player ? player->Owner().GetComponent<Engine::CharacterVisual>() : nullptr;
        return visual ? visual->ActiveSkin() : -1;
    };
    DefaultNamespace::LevelController& first = PlayFromMenu(*menu);
    EXPECT_EQ(worn(first), 1);
    ASSERT_EQ(Fly(first, "finish"), "won");
    auto* win = Find<DefaultNamespace::LevelWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(win); }));
    Engine::Ref<DefaultNamespace::LevelController> old(&first);
    Tap(win->nextButton->Owner());
    GameController* game = Find<GameController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* next = game->CurrentLevel();
            return next && next != old.Get() && next->IsActivated();
        }));
    EXPECT_EQ(worn(*game->CurrentLevel()), 1) << "the next level's player wears it too";
}

} // namespace
