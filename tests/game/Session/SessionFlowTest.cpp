// The game as `vaultline` boots it (loader, then the main scene), driven by
// taps on the real buttons through the application's input feed.

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/AppEvents.h"
#include "engine/localization/Localization.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "game/Autopilot/AutopilotRunner.h"
#include "game/Currency/CurrencyRvButton.h"
#include "game/Currency/CurrencyView.h"
#include "game/Levels/LevelController.h"
#include "game/Levels/UpgradeController.h"
#include "game/Loader/LoadNextSceneController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Presentation/AudioManager.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/HapticToggleView.h"
#include "game/Screens/LanguageToggleView.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Screens/SettingsToggleView.h"
#include "game/Screens/UIQuitGame.h"
#include "game/Screens/UpgradeView.h"
#include "game/Screens/WorldProgressScreen.h"
#include "game/Screens/WorldProgressView.h"
#include "game/Screens/WorldWinScreenController.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Session/GameController.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/Miscellaneous/Controller/Timer.h"
#include "library/Miscellaneous/View/ExclamationMarkView.h"
#include "library/Miscellaneous/View/ProgressView.h"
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

// Owns one headless application per test and a private data folder. A test boots the game, moves
// it on by whole frames and touches it through pressAt, releaseAt and backKey, which the input
// feed picks up on a later frame. Nothing happens between calls to Frames, so after setting one of
// these a test has to run frames before it looks at the result.
class SessionFlowTest : public testing::Test
{
protected:
    // The folder is emptied and named in the environment before the application is built, so each
    // test starts as a fresh install and whatever the game stores lands where StatisticsLog and a
    // relaunch look for it.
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
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        // A fixed step makes frame counts stand for game time: 60 frames are one second on any
        // machine, and the limits below rely on it.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        // Scenes are loaded by their place in this list. Boot loads number 0, so the loader has to
        // stay first; Relaunch repeats the same list.
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"});
        InstallFeed();
    }
    // Scripted touches reach the game the way a finger's do.
    void InstallFeed()
    {
        // The feed holds a pointer to the fixture. TearDown destroys the application, and the feed
        // with it, while the fixture is still alive.
        app->Input()->SetFeed(
            [this](Engine::InputState& state)
            {
                // The key goes down on one call of the feed and up on the next, so setting backKey
                // once gives a full press. The release is sent only while the key is held, so
                // calls with no press pending send nothing.
                if (backKey)
                    state.SetKey(Engine::EKey::Back, true);
                else if (state.KeyHeld(Engine::EKey::Back))
                    state.SetKey(Engine::EKey::Back, false);
                backKey = false;
                // One call delivers a press or a release, not both, and the resets below drop
                // whatever was not sent. A press and its release therefore need at least one frame
                // between them, as Tap arranges.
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
        // Put back before the result is looked at, so that taps work after a failed flight too.
        InstallFeed();
        // The reason travels in the returned text: a caller that compares it with "won" or "lost"
        // then prints why the route was not flown.
        if (!pilot)
            return "not flown: " + error;
        return DefaultNamespace::Autopilot::ResultName(pilot->GetReport().result);
    }
    // `readiness` is the simulated channel's rule for this run ("never": no
    // interstitial, no revive video).
    void Boot(const std::string& readiness)
    {
        // Bound before the loader scene is loaded, so the override is already in the project's
        // container when the game's own objects are created and look for it.
        auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
        overrides->readiness = readiness;
        app->ProjectContext().BindInstance(overrides);
        app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
    }
    // The game quit and started again on the same device (same data folder).
    void Relaunch()
    {
        // The old application has to be gone before the new one is built. A plain assignment to
        // app would construct the new one first, and for a moment two would work on the same data
        // folder. The folder is left as it is, unlike in SetUp, and no scene is loaded: the caller
        // boots again and looks its objects up anew, as pointers from the old application are
        // dead.
        app.reset();
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"});
        InstallFeed();
    }
    // The application goes first, while its folder and the environment variable still stand, so
    // anything it writes on the way out has its proper place.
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
        // Gives the first match, or null when there is none. During a scene change an object may
        // not exist yet, so the polling conditions test the pointer before they use it.
        auto all = app->GetWorld().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Runs frames until `done` holds (at most `limit`); false when it never did.
    template <class F>
    bool RunUntil(F done, int limit = 1200)
    {
        // The condition is tried before each frame, so one that already holds costs no game time.
        // The default limit of 1200 frames is 20 seconds.
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        // The last frame may be the one that brought the condition about, so it is tried once more
        // after the loop.
        return done();
    }
    // Returns nothing because the ASSERT macros need a void function; a failed one leaves Tap, not
    // the test that called it. A tap costs four frames, about 0.07 seconds of game time, which
    // matters where a test measures time.
    void Tap(const Engine::GameObject& button)
    {
        const auto* rect = button.GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const Engine::UiRect r = Engine::RectTransformUtility::ScreenRect(*rect);
        const glm::vec2 centre = r.Center();
        // The position is worked out once and used for both halves, so a button that moves or
        // scales while pressed does not shift the release.
        pressAt = centre;
        // The first frame can hand the press over and the second lets the game respond to it; the
        // release is set only after the feed has cleared the press.
        Frames(2);
        releaseAt = centre;
        Frames(2);
    }
    std::string StatisticsLog() const
    {
        // The file is opened anew on each call, so the text is as recent as what has been written
        // to it. A file that does not exist yet reads as an empty string.
        std::ifstream in(folder / "channel-statistics.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::filesystem::path folder;
    // Declared before app, so it is destroyed after it and can still take messages from the
    // application's shutdown.
    TestSupport::LogCapture log;
    std::unique_ptr<Engine::Application> app;
    // Screen position of a touch still to be sent; empty when there is none. The feed clears it on
    // the call that sends it.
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
                // Looked up again on every try, because the menu belongs to the main scene, which
                // does not exist while the loader is counting.
                menu = Find<DefaultNamespace::MainScreenController>();
                // Showing is true already while the screen is moving in; waiting for the animation
                // to end puts the buttons at rest before a tap aims at them.
                return menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        return *menu;
    }
    // From the menu into play; the level in play.
    DefaultNamespace::LevelController& PlayFromMenu(DefaultNamespace::MainScreenController& menu)
    {
        // The level is already loaded under the menu, so it is taken before the tap, and the wait
        // is for that very level to become active.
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
        // Accepts null, so the result of Find can be passed straight in while a screen may not
        // exist yet.
        return screen && screen->IsShowing() && !screen->IsAnimating();
    }
    LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController& Levels()
    {
        // Found by its abstract base, so the tests do not depend on which controller the scene
        // carries.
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
    // The data folder was empty at the start, so the first-launch flag has already been taken back
    // by the time the menu is up.
    EXPECT_FALSE(Find<DefaultNamespace::DataModel>()->IsFirstLaunch());
    EXPECT_EQ(app->Scenes().SceneName(app->Scenes().ActiveScene()), "Main Scene");
    // A default SceneId is what FindScene gives for a name that is not loaded.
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

// Without a kill and without a video there is no revive, so the loss leads straight to the retry
// screen. The retry button then has to bring the menu back over a newly loaded copy of the same
// level.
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

    // Copied as a string before the tap: the retry unloads the level, and first must not be used
    // after that.
    const std::string firstId = first->LevelInstanceId();
    Tap(retry->retryButton->Owner());
    // The current level is part of the condition because the old one is unloaded and another
    // loaded on the way, so the menu alone does not prove that there is a level to look at.
    ASSERT_TRUE(RunUntil([&] { return menu->IsShowing() && !menu->IsAnimating() && game->CurrentLevel(); }));
    DefaultNamespace::LevelController* again = game->CurrentLevel();
    EXPECT_EQ(again->LevelName(), "Level 01") << "a lost level is played again";
    // The name is the same for both, so the instance id is what tells a reloaded level from the
    // old one left in place.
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
    // Subscribed before the level is flown so that no show is missed. The connection lasts as long
    // as this variable, and the handler writes to a local, so the variable has to stay in the
    // test's scope.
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
    // The index counts from 0, so 1 already means Level 02: the win itself moves the counters on,
    // before the next button is tapped.
    EXPECT_EQ(Levels().LevelIndex(), 1);
    EXPECT_EQ(Levels().LevelProgression(), 2);
    EXPECT_EQ(Find<DefaultNamespace::DataModel>()->LevelsCompletedSinceNewWorld(), 1);
    EXPECT_NE(StatisticsLog().find(R"("event": "finish_level", "level": "1", "coins": "0")"),
              std::string::npos)
        << StatisticsLog();

    // A level about to be unloaded is watched through a Ref, which turns invalid when its object
    // is destroyed; the plain reference first would be left dangling.
    Engine::Ref<DefaultNamespace::LevelController> old(&first);
    Tap(win->nextButton->Owner());
    GameController* game = Find<GameController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* next = game->CurrentLevel();
            // Compared with the old level because that one can stay current for some frames after
            // the tap.
            return next && next != old.Get() && next->IsActivated();
        }));
    EXPECT_EQ(game->CurrentLevel()->LevelName(), "Level 02");
    EXPECT_TRUE(RunUntil([&] { return !old.IsValid(); })) << "the old level is unloaded";
    EXPECT_FALSE(win->IsShowing());
    EXPECT_TRUE(Find<DefaultNamespace::GameplayScreenController>()->IsShowing());
    // Waits for both, a show counted and the screen hidden again; a hidden screen by itself would
    // also pass before the progress had come up.
    ASSERT_TRUE(RunUntil([&] { return progressShows == 1 && !progress->IsShowing(); }))
        << "the world progress runs its show, then hides";
    DefaultNamespace::WorldProgressView* bar = progress->worldProgressView.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->countText->GetText(), "1/10") << "one of the world's ten levels won";
    // One win of ten fills a tenth of the bar: 1 / 10 = 0.1.
    EXPECT_FLOAT_EQ(bar->GetCurrentProgress(), 0.1f);
    EXPECT_EQ(bar->worldStartText->GetText(), "草原");
    EXPECT_EQ(bar->worldEndText->GetText(), "沙漠");
}

// Nine wins are written into the data and the tenth is played, so 9 + 1 = 10 completes the world
// without flying ten levels. The world win then takes the place of the level win, and the counter
// of wins starts again from 0.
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
    // The next button sits in a screen of its own with its own animation, so both have to be at
    // rest before the tap.
    ASSERT_TRUE(RunUntil(
        [&] { return ShownAndIdle(worldWin) && ShownAndIdle(worldWin->buttonScreenController.Get()); }));
    // The stored world index has already gone to 1, as checked below, so the screen has to keep
    // the completed world for itself instead of reading the data.
    EXPECT_EQ(worldWin->ShownWorld(), 0) << "the world just completed, not the next";
    EXPECT_EQ(worldWin->worldText->GetText(), "草原 完成!");
    DefaultNamespace::WorldProgressView* bar = worldWin->worldProgressView.Get();
    ASSERT_NE(bar, nullptr);
    const auto* fill = bar->progressView->fill.Get();
    // Widths are compared within half a unit, since the bar gets there by an animation rather than
    // by an exact assignment.
    EXPECT_NEAR(fill->Width(), bar->progressView->FullWidth(), 0.5f) << "the world's bar filled up";
    EXPECT_EQ(bar->worldStartText->GetText(), "草原") << "the world just completed on the left";
    EXPECT_EQ(bar->worldEndText->GetText(), "沙漠");
    // An effect adds a child to the bar while it plays; the count shows that it has been taken
    // away again.
    EXPECT_EQ(bar->Owner().GetTransform().Children().size(), 4u) << "the next world's burst has gone";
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
    // A condition that never holds simply runs the 180 frames. These three seconds give the
    // progress screen time to come up, so that the count of 0 means something.
    RunUntil([] { return false; }, 180);
    EXPECT_EQ(progressShows, 0);
}

// The revive is offered after a kill while a video is ready; closing the
// video early is not watching it, so the retry screen takes over.
TEST_F(SessionFlowTest, ALossAfterAKillOffersTheReviveAndAVideoClosedEarlyLeadsToTheRetry)
{
    auto& menu = BootToMenu("always");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    Engine::Container* levelContext = app->Scenes().ContextOf(level.Owner().Scene());
    ASSERT_NE(levelContext, nullptr);
    // The kill is announced on the level's own bus, which is where the level listens, instead of
    // being fought out. The signal carries an empty reference: the count of enemies killed goes up
    // without a real opponent.
    levelContext->Bus()->Fire(
        DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    EXPECT_EQ(level.EnemiesKilled(), 1);

    ASSERT_EQ(Fly(level, "fall"), "lost");
    // The scale eases down to 0.05, so the bound is set a little above it instead of asking for an
    // exact value.
    EXPECT_TRUE(RunUntil([&] { return TimeScale() < 0.06f; })) << "slow motion to 0.05";
    auto* revive = Find<DefaultNamespace::ReviveScreenController>();
    ASSERT_TRUE(
        RunUntil([&] { return ShownAndIdle(revive) && ShownAndIdle(revive->rvScreenController.Get()); }))
        << "retry shown: " << Find<DefaultNamespace::RetryScreenController>()->IsShowing() << " revive "
        << revive->IsShowing() << revive->IsAnimating() << " scale " << TimeScale();
    Tap(revive->rvButton->Owner());
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    // The close button is looked at only once the page is up, as the overlay object exists before
    // that.
    ASSERT_TRUE(RunUntil([&] { return overlay->IsShowingPage(); }));
    ASSERT_NE(overlay->CloseButton(), nullptr);
    // Tapped as soon as the page is up, long before the reward is earned, so the video counts as
    // not watched.
    Tap(overlay->CloseButton()->Owner());
    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(retry); }));
    EXPECT_TRUE(retry->TransitionFromRevive());
    EXPECT_FALSE(revive->IsShowing());
    // An abandoned video must not use up the level's one revive.
    EXPECT_FALSE(level.RevivedOnce());
}

// The dialog stops game time altogether, yet its button still has to work: the tap on cancel is
// sent and handled while the time scale is 0. Two frames are enough for the key, one to go down
// and one to come up.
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

// Focus events are raised directly on the runtime, as there is no window to lose it. The pause is
// made through the time scale alone: the level stays active throughout, so coming back continues
// it rather than starting it again.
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

// Follows the revive all the way: a kill and a loss bring the offer, the watched video brings the
// player back, and the rest of the level is flown from there. The readiness stays at "always", so
// the retry chosen as fail screen afterwards is due to the used-up revive and not to a lack of
// video.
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
    ASSERT_TRUE(
        RunUntil([&] { return ShownAndIdle(revive) && ShownAndIdle(revive->rvScreenController.Get()); }));
    Tap(revive->rvButton->Owner());
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    // The video runs for longer than the usual waits allow, so the limit is 3000 frames, which is
    // 50 seconds.
    ASSERT_TRUE(RunUntil([&] { return overlay->IsRewardEarned(); }, 3000)) << "the video plays to its end";
    // The reward is earned before the page closes; the game goes on only after this tap.
    Tap(overlay->CloseButton()->Owner());
    ASSERT_TRUE(RunUntil([&] { return level.IsActivated() && !revive->IsShowing(); }))
        << "revived and back in play";
    EXPECT_TRUE(level.RevivedOnce());
    EXPECT_TRUE(RunUntil([&] { return TimeScale() == 1.0f; }));
    EXPECT_TRUE(Find<DefaultNamespace::GameplayScreenController>()->IsShowing());
    EXPECT_FALSE(Find<DefaultNamespace::RetryScreenController>()->IsShowing());
    // The cast turns the retry screen's pointer into the base type GetFailScreen returns, so both
    // sides name the same object in the same type.
    EXPECT_EQ(level.GetFailScreen(), static_cast<LibraryOrlix::Screens::Controller::ScreenController*>(
                                         Find<DefaultNamespace::RetryScreenController>()))
        << "one revive per level";

    EXPECT_FALSE(level.GetHumanPlayerController()->IsDead()) << "revived at a safe place";
    // A route of its own, because the player starts from the safe place and not from the start of
    // the level.
    ASSERT_EQ(Fly(level, "after-revive"), "won");
    EXPECT_TRUE(RunUntil([&] { return ShownAndIdle(Find<DefaultNamespace::LevelWinScreenController>()); }));
}

// Looks at the loader after every single frame, records each new percentage and checks that none
// is skipped. This works frame by frame and not through RunUntil, as a wait for 100 would miss a
// jump in between.
TEST_F(SessionFlowTest, TheLoaderCountsEveryPercentOnePerFrameAndHandsOverAtAHundred)
{
    Boot("never");
    ASSERT_TRUE(RunUntil([&] { return Find<DefaultNamespace::LoadNextSceneController>() != nullptr; }));
    std::vector<int> shown;
    DefaultNamespace::LoadNextSceneController* loader = nullptr;
    // One percent a frame needs a hundred frames or so; the bound of 400 only keeps a loader that
    // is stuck from holding the test for good.
    for (int frame = 0; frame < 400; ++frame)
    {
        Frames(1);
        loader = Find<DefaultNamespace::LoadNextSceneController>();
        // The loader removes itself after handing over. An object marked for destruction can still
        // be found, so it is treated as gone before its fields are read.
        if (!loader || loader->Owner().IsDestroyPending())
            break;
        const int percent = loader->CurrentProgress();
        // A percentage that stays for several frames is noted once, so the list holds the distinct
        // values in the order shown.
        if (shown.empty() || shown.back() != percent)
            shown.push_back(percent);
        ASSERT_TRUE(loader->txt.IsValid());
        EXPECT_EQ(loader->txt->GetText(), DefaultNamespace::LoadNextSceneController::Label(percent));
        // After the push the last entry is the current percentage and the one before it is the
        // previous value: with 41 and 42 at the end, 42 - 41 = 1. With a single entry the
        // comparison is with 0, so the count may begin at 0 or 1 but no higher.
        ASSERT_LE(percent - (shown.size() > 1 ? shown[shown.size() - 2] : 0), 1)
            << "one percent a frame at most";
        EXPECT_EQ(app->Scenes().SceneName(app->Scenes().ActiveScene()), "Loader") << "the main scene waits";
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    // The check inside the loop sets an upper bound and would let the count go backwards; this one
    // asks for exactly one more each time.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_TRUE(RunUntil([&] { return Find<DefaultNamespace::MainScreenController>() != nullptr; }));
    EXPECT_EQ(DefaultNamespace::LoadNextSceneController::Label(42), "正在加载中......(42%)");
}

// Checks what the scenes' containers hand out: one shared answer for the current level and its
// player, but a new timer for each request. The signals at the end are ones a scene may have no
// listener for, and firing them must leave no message.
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
    // The player is cast to the interface before comparing, because the interface part of an
    // object can lie at another address than the object itself.
    EXPECT_EQ(main->Resolve<Engine::Ref<DefaultNamespace::IPlayerCheer>>().Get(),
              static_cast<DefaultNamespace::IPlayerCheer*>(player));
    auto first = main->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>();
    auto second = main->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>();
    EXPECT_TRUE(first.IsValid() && second.IsValid());
    EXPECT_NE(first.Get(), second.Get());
    // A level's context also makes timers of its own.
    Engine::Container* level = app->Scenes().ContextOf(game->CurrentLevel()->Owner().Scene());
    EXPECT_TRUE(level->Resolve<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer>>().IsValid());

    // Messages from booting are dropped here, so the checks below see only what the two signals
    // cause.
    log.Clear();
    main->Bus()->Fire(DefaultNamespace::CurrencyAwardedSignal{});
    level->Bus()->Fire(LibraryOrlix::LevelManagement::Signals::LevelResetSignal{});
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Warning).empty());
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Error).empty());
}

// Goes through three combinations to show that the revive needs both conditions: a kill without a
// video and a video without a kill each give the retry screen.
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
        // The framework has already run SetUp once, so the application it built is taken down
        // first. Each case then gets an empty folder and a level with no kills, and the last one
        // is left for the framework's own TearDown.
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
        // Cast to the base class so that the choice between revive and retry below has one common
        // type.
        auto* revive = static_cast<LibraryOrlix::Screens::Controller::ScreenController*>(
            Find<DefaultNamespace::ReviveScreenController>());
        auto* retry = Find<DefaultNamespace::RetryScreenController>();
        // Set on purpose to the wrong value: when GetFailScreen chooses the retry it has to clear
        // the flag, otherwise the screen would start in the revive's words without a revive before
        // it.
        retry->SetTransitionFromRevive(true);
        EXPECT_EQ(level.GetFailScreen(), c.revive ? revive : retry);
        if (!c.revive)
        {
            EXPECT_FALSE(retry->TransitionFromRevive());
        }
        EXPECT_EQ(level.TotalPointsAttained(), c.kill ? 1 : 0);
    }
}

// An object made in the world and registered with a level has to disappear with that level, so
// whoever creates one during play can leave the clean-up to the unload.
TEST_F(SessionFlowTest, ObjectsRegisteredWithALevelGoWithIt)
{
    auto& menu = BootToMenu("never");
    (void)menu;
    GameController* game = Find<GameController>();
    DefaultNamespace::LevelController* level = game->CurrentLevel();
    Engine::GameObject& made = app->GetWorld().CreateObject("Material copy holder");
    // The handle outlives the object and reports its end; the reference made may not be touched
    // after the unload.
    Engine::Ref<Engine::GameObject> handle(&made);
    level->RegisterDestroyObject(made);
    auto unload =
        Levels().UnloadLevel(Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(level));
    // Unloading takes frames, so the operation is followed until it is no longer pending before
    // the handle is checked.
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
        // Kept as a Ref because the controller dies with its scene; the wait below needs to notice
        // that.
        Engine::Ref<GameController> old(before);
        // Both values differ from a fresh start, so finding the defaults afterwards proves that
        // they were cleared and not merely left alone.
        Find<DefaultNamespace::DataModel>()->SetCurrency(77);
        Levels().SetLevelIndex(2);
        std::vector<Engine::DebugPage*> pages;
        for (const auto& page : app->Console().Pages())
            if (page->Title() == "Debug Options") // the developer page carries the clear-all
                pages.push_back(page.get());
        // A page left registered by the first round's scene would make this two in the second
        // round, and the clear-all could then be sent to a controller that is gone.
        ASSERT_EQ(pages.size(), 1u) << "one page, of the live scene";
        ASSERT_TRUE(pages.front()->Invoke("ClearAllData"));
        ASSERT_TRUE(RunUntil(
            [&]
            {
                auto* menu = Find<DefaultNamespace::MainScreenController>();
                GameController* now = Find<GameController>();
                // The old menu is still up just after the call, so a showing menu is no proof of a
                // rebuild; the old controller has to be gone and another one in its place.
                return !old.IsValid() && now && menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        EXPECT_EQ(Find<DefaultNamespace::DataModel>()->Currency(),
                  DefaultNamespace::DataModel::CurrencyDefaultValue());
        EXPECT_EQ(Levels().LevelIndex(), 0);
        EXPECT_EQ(Find<GameController>()->CurrentLevel()->LevelName(), "Level 01");
    }
}

// The upgrade button pays the price it shows, and right after a purchase its
// state follows the new price: with 100 then 150 and 249 in the wallet the
// first tap buys, the button greys out, and a second tap buys nothing.
TEST_F(SessionFlowTest, TheUpgradeButtonBuysAtItsPriceAndThenFollowsTheNewPrice)
{
    BootToMenu("never");
    auto* data = Find<DefaultNamespace::DataModel>();
    auto* upgrades = Find<DefaultNamespace::Game::Scripts::UpgradeController>();
    auto* view = Find<DefaultNamespace::UpgradeView>();
    ASSERT_TRUE(data && upgrades && view);
    const int first = upgrades->GetUpgradeCost(1);
    const int second = upgrades->GetUpgradeCost(2);
    ASSERT_LT(first, second);
    // Enough for the first price and one short of the second: with prices of 100 and 150 the
    // wallet holds 249, the first purchase leaves 149, and 149 is just below 150.
    data->SetCurrency(first + second - 1);
    Frames(2);
    EXPECT_EQ(view->costText->GetText(), std::to_string(first));
    EXPECT_TRUE(view->button->Interactable());
    EXPECT_TRUE(view->exclamationMarkView->Show());

    Tap(view->button->Owner());
    // The punch level starts at 1, whose upgrade costs the first price, so one purchase makes it
    // 2.
    EXPECT_EQ(data->PunchLevel(), 2);
    EXPECT_EQ(data->Currency(), second - 1);
    EXPECT_FALSE(data->HasPendingSave()) << "a purchase is saved at once";
    EXPECT_EQ(view->costText->GetText(), std::to_string(second));
    EXPECT_FALSE(view->button->Interactable()) << "the new price is out of reach";
    EXPECT_FALSE(view->exclamationMarkView->Show());

    // Sent to a greyed-out button on purpose: both balance and level have to stay as they were.
    Tap(view->button->Owner());
    EXPECT_EQ(data->Currency(), second - 1) << "never below what the wallet holds";
    EXPECT_EQ(data->PunchLevel(), 2);

    // No frame is run after this, so the button has to follow the balance at once and not on a
    // later update. It also pins the comparison: a wallet equal to the price is enough.
    data->SetCurrency(second);
    EXPECT_TRUE(view->button->Interactable()) << "exactly the price is enough";
}

// The settings panel drops down from its button; its switches are stored
// the moment they are flipped and read back at the next launch; a touch on
// the play area closes it.
TEST_F(SessionFlowTest, TheSettingsSwitchesAreStoredAndKeptAcrossLaunches)
{
    BootToMenu("never");
    auto* settings = Find<DefaultNamespace::SettingsToggleView>();
    ASSERT_NE(settings, nullptr);
    // Captures settings by reference, so after the relaunch the same helper works on the newly
    // found view. The button toggles the panel, so this may be called only while it is closed.
    auto open = [&]
    {
        Tap(settings->Owner());
        return RunUntil([&] { return settings->IsOpen() && settings->options->Owner().ActiveSelf(); }, 60);
    };
    ASSERT_TRUE(open());
    // The panel is active from the start of its slide; half a second lets it come to rest so that
    // the taps land on the switches.
    Frames(30);
    EXPECT_TRUE(settings->musicToggle->IsOn()) << "a fresh install plays music";
    EXPECT_TRUE(settings->vibrationToggle->IsOn());

    Tap(settings->musicToggle->Owner());
    Tap(settings->vibrationToggle->Owner());
    EXPECT_FALSE(settings->musicToggle->IsOn());
    auto* data = Find<DefaultNamespace::DataModel>();
    EXPECT_FALSE(data->IsHapticEnabled());
    // Nothing may be left waiting to be saved, since a player can leave the game right after
    // flipping a switch.
    EXPECT_FALSE(data->HasPendingSave());
    auto preferences = app->ProjectContext().Resolve<std::shared_ptr<Engine::Preferences>>();
    EXPECT_EQ(preferences->GetInt(DefaultNamespace::AudioManager::cOpenSoundKey), 1) << "1 is sound off";

    // Any touch on the play area slides the panel shut.
    const glm::vec2 size = app->Input()->State().ScreenSize();
    pressAt = glm::vec2(size.x * 0.5f, size.y * 0.45f);
    Frames(2);
    releaseAt = *pressAt;
    Frames(2);
    EXPECT_FALSE(settings->IsOpen());
    // The panel counts as closed at once, but its options stay active until the slide has ended,
    // so this takes some frames.
    EXPECT_TRUE(RunUntil([&] { return !settings->options->Owner().ActiveSelf(); }, 60))
        << "closed after the slide";

    Relaunch();
    BootToMenu("never");
    // The earlier pointer belongs to the application that was shut down, so the view is looked up
    // again before the helper uses it.
    settings = Find<DefaultNamespace::SettingsToggleView>();
    EXPECT_FALSE(Find<DefaultNamespace::DataModel>()->IsHapticEnabled());
    ASSERT_TRUE(open());
    Frames(30);
    EXPECT_FALSE(settings->musicToggle->IsOn()) << "sound off survives the restart";
    EXPECT_FALSE(settings->vibrationToggle->IsOn());
    EXPECT_EQ(app->ProjectContext().Resolve<std::shared_ptr<Engine::Preferences>>()->GetInt(
                  DefaultNamespace::AudioManager::cOpenSoundKey),
              1);
}

// The language switch changes every text of the game at once, and the next
// launch — its loader first — speaks the language picked.
TEST_F(SessionFlowTest, TheLanguageSwitchesEveryTextAtOnceAndIsKeptForTheNextLaunch)
{
    auto& menu = BootToMenu("never");
    auto* settings = Find<DefaultNamespace::SettingsToggleView>();
    auto* language = Find<DefaultNamespace::LanguageToggleView>();
    ASSERT_TRUE(settings && language);
    // Takes the first text found under the button, which makes it work for any button with a
    // single caption.
    auto label = [](Engine::Button& button)
    { return button.Owner().GetComponentsInChildren<Engine::Text>(true).front()->GetText(); };
    EXPECT_EQ(label(*menu.playButton), "开始游戏") << "Chinese by default";
    EXPECT_EQ(menu.levelText->Owner().GetComponent<Engine::Text>()->GetText(), "第1关");

    Tap(settings->Owner());
    ASSERT_TRUE(RunUntil([&] { return settings->options->Owner().ActiveSelf(); }, 60));
    Frames(30);
    Tap(language->englishButton->Owner());
    // Read right after the tap, with no screen closed or reopened: texts already on display have
    // to change where they stand.
    EXPECT_EQ(label(*menu.playButton), "Play");
    EXPECT_EQ(menu.levelText->Owner().GetComponent<Engine::Text>()->GetText(), "Level 1");
    EXPECT_EQ(menu.worldProgressView->worldStartText->GetText(), "Meadow");

    Relaunch();
    // Boots without waiting for the menu, because the loader's own text is to be seen first and
    // the loader is gone once the menu is up.
    Boot("never");
    ASSERT_TRUE(RunUntil([&] { return Find<DefaultNamespace::LoadNextSceneController>() != nullptr; }));
    Frames(2);
    auto* loader = Find<DefaultNamespace::LoadNextSceneController>();
    ASSERT_NE(loader, nullptr);
    // A search from the end that may start only at position 0 finds the word just when the text
    // begins with it; the percentage behind it varies.
    EXPECT_EQ(loader->txt->GetText().rfind("Loading", 0), 0u) << loader->txt->GetText();
    auto* again = Find<DefaultNamespace::MainScreenController>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            again = Find<DefaultNamespace::MainScreenController>();
            return again && again->IsShowing() && !again->IsAnimating();
        }));
    EXPECT_EQ(label(*again->playButton), "Play");

    // And back: the choice is the player's either way.
    settings = Find<DefaultNamespace::SettingsToggleView>();
    // Both views are found anew, as the ones from before the relaunch no longer exist.
    language = Find<DefaultNamespace::LanguageToggleView>();
    Tap(settings->Owner());
    ASSERT_TRUE(RunUntil([&] { return settings->options->Owner().ActiveSelf(); }, 60));
    Frames(30);
    Tap(language->chineseButton->Owner());
    EXPECT_EQ(label(*again->playButton), "开始游戏");
}

// The revive offer on real time: the ring empties over reviveRvDuration, the
// decline button comes in after reviveShowNoThanksDelay, and a ring run out
// hands over to the retry screen, which starts in the revive's words and
// morphs into its own.
TEST_F(SessionFlowTest, TheReviveOfferRunsItsRingThenMorphsIntoTheRetryScreen)
{
    auto& menu = BootToMenu("always");
    DefaultNamespace::LevelController& level = PlayFromMenu(menu);
    Engine::Container* levelContext = app->Scenes().ContextOf(level.Owner().Scene());
    levelContext->Bus()->Fire(
        DefaultNamespace::ComputerDieSignal(Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    ASSERT_EQ(Fly(level, "fall"), "lost");
    auto* revive = Find<DefaultNamespace::ReviveScreenController>();
    ASSERT_TRUE(
        RunUntil([&] { return ShownAndIdle(revive) && ShownAndIdle(revive->rvScreenController.Get()); }));
    Engine::Container* main = app->Scenes().ContextOf(app->Scenes().FindScene("Main Scene"));
    auto settings = main->Resolve<std::shared_ptr<DefaultNamespace::Settings>>();
    const float duration = settings->reviveRvDuration;
    const float delay = settings->reviveShowNoThanksDelay;
    // The decline button has to come in while the ring is still running, or the checks in between
    // would have no moment to look at.
    ASSERT_GT(duration, delay);
    const auto* timer = revive->CountdownTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->IsPlaying());

    auto* ring = revive->rvProgressView.Get();
    auto* fill = ring->fill->Owner().GetComponent<Engine::UiImage>();
    // The countdown has been running while the screen moved in, so the time already gone is taken
    // off the wait.
    const float start = timer->CurrentTime();
    EXPECT_FALSE(revive->buttonScreenController->IsShowing()) << "no decline at first";
    // Turns the remaining seconds into frames. With a delay of 2 seconds and 0.5 already gone this
    // is 1.5 * 60 + 2 = 92; the two extra frames cover rounding and the frame on which the button
    // is brought in. The level's slow motion is left out, as the countdown runs on real time.
    const int toDelay = static_cast<int>((delay - start) * 60.0f) + 2;
    Frames(toDelay);
    EXPECT_TRUE(revive->buttonScreenController->IsShowing()) << "the decline button comes in";
    // The time is read again after the frames instead of being assumed. With 2 seconds gone out of
    // 5 the ring should be at 1 - 2 / 5 = 0.6.
    const float elapsed = timer->CurrentTime();
    EXPECT_NEAR(fill->FillAmount(), 1.0f - elapsed / duration, 0.02f) << "the ring empties linearly";

    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    // Allows the whole length of the ring and half a second more. The wait ends on the first frame
    // the retry shows, since the revive's words are there only until the morph replaces them.
    ASSERT_TRUE(RunUntil([&] { return retry->IsShowing(); }, static_cast<int>(duration * 60.0f) + 30));
    EXPECT_FALSE(revive->IsShowing());
    EXPECT_TRUE(retry->TransitionFromRevive());
    EXPECT_EQ(retry->title->GetText(), "是否复活?") << "the hand-over starts in the revive's words";
    EXPECT_EQ(retry->nextButtonText->GetText(), "不用了");
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(retry); }));
    // The morph goes on after the screen itself has come to rest, so it gets another 40 frames to
    // finish.
    Frames(40);
    EXPECT_EQ(retry->title->GetText(), "挑战失败");
    EXPECT_EQ(retry->nextButtonText->GetText(), "重新开始");
    EXPECT_FLOAT_EQ(retry->retryButtonImage->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(retry->buttonParent->GetTransform().LocalScale().x, 1.0f);
}

// The triple-reward offer of the level-won screen, as it comes up after a
// level that paid a bonus: the video watched to the end pays three times the
// level's award (the balance at once, then the coins fly to the wallet) and
// continues to the next level.
TEST_F(SessionFlowTest, TheTripleRewardVideoWatchedPaysThreeTimesAndContinues)
{
    auto& menu = BootToMenu("always");
    DefaultNamespace::LevelController& first = PlayFromMenu(menu);
    ASSERT_EQ(Fly(first, "finish"), "won");
    auto* win = Find<DefaultNamespace::LevelWinScreenController>();
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(win); }));
    EXPECT_FALSE(win->threebleBtn->ActiveSelf()) << "no bonus, no offer";
    EXPECT_TRUE(win->nextButton->Owner().ActiveSelf());

    // The screen as a bonus level brings it up.
    ASSERT_TRUE(RunUntil([&] { return !win->IsAnimating(); }));
    // The screen decides what to offer as it comes up, so it is hidden first, given the flag and
    // then shown again.
    win->Toggle(false, true).Done("test");
    win->SetShowEarnedText(true);
    win->Toggle(true).Done("test");
    Frames(30);
    ASSERT_TRUE(win->threebleBtn->ActiveSelf());
    EXPECT_FALSE(win->nextButton->Owner().ActiveSelf()) << "the offer comes first";
    const int award = first.CurrencyAwarded();
    ASSERT_GT(award, 0);
    EXPECT_EQ(win->AddCurrency(), award * 3);
    EXPECT_EQ(win->currencyRvButton->multiplier->GetText(), "x3");
    // Half a second has passed already, and 60 more frames bring it to 1.5 seconds, enough for the
    // button's 1.3.
    EXPECT_TRUE(RunUntil([&] { return win->nextButton->Owner().ActiveSelf(); }, 60)) << "next after 1.3 s";
    ASSERT_TRUE(RunUntil([&] { return ShownAndIdle(win); }));

    auto* data = Find<DefaultNamespace::DataModel>();
    auto* wallet = Find<DefaultNamespace::CurrencyView>();
    // Balance and wallet figure are recorded separately because they rise by different amounts:
    // for an award of 10 the balance goes up by 20 and the figure shown by 30.
    const int balance = data->Currency();
    const int shown = wallet->TargetAmount();
    int continued = 0;
    Engine::Container* main = app->Scenes().ContextOf(app->Scenes().FindScene("Main Scene"));
    // Counts from before the video starts, so a second continue signal would be noticed as well as
    // a lacking one.
    Engine::ScopedConnection counting =
        main->Bus()->Subscribe<DefaultNamespace::ContinueSignal>([&] { ++continued; });
    Tap(*win->threebleBtn);
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    ASSERT_TRUE(RunUntil([&] { return overlay->IsRewardEarned(); }, 3000)) << "the video plays to its end";
    Tap(overlay->CloseButton()->Owner());
    ASSERT_TRUE(RunUntil([&] { return continued > 0; }));
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(win->WasRvSuccesfullyUsed());
    // The win has already paid the award once, so two more make three: 10 + 20 = 30 for an award
    // of 10.
    EXPECT_EQ(data->Currency(), balance + award * 2) << "three times, less the award already paid";
    EXPECT_FALSE(data->HasPendingSave()) << "the reward is saved at once";
    ASSERT_TRUE(RunUntil([&] { return wallet->TargetAmount() == shown + award * 3; }, 300))
        << "the three-fold coins land on the wallet";
    GameController* game = Find<GameController>();
    // Taken while the first level still exists; the continue signal leads to its unload.
    Engine::Ref<DefaultNamespace::LevelController> old(&first);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            DefaultNamespace::LevelController* next = game->CurrentLevel();
            return next && next != old.Get() && next->IsActivated();
        }));
    // Checked again once the next level is running, when any coin still on its way would have
    // raised the figure further.
    EXPECT_EQ(wallet->TargetAmount(), shown + award * 3) << "no coin counted twice";
}

// The channel's own title art on "huawei", the game's title elsewhere.
TEST_F(SessionFlowTest, TheMenuShowsTheTitleOfItsChannel)
{
    for (const std::string channel : {"huawei", "oppo"})
    {
        SCOPED_TRACE(channel);
        // SetUp has already built an application, and the channel has to be bound before the
        // loader runs, so each round starts with a new one. Boot is not used because it fills in
        // the readiness alone.
        Relaunch();
        auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
        overrides->readiness = "never";
        overrides->channel = channel;
        app->ProjectContext().BindInstance(overrides);
        app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
        DefaultNamespace::MainScreenController* menu = nullptr;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                menu = Find<DefaultNamespace::MainScreenController>();
                return menu && menu->IsShowing() && !menu->IsAnimating();
            }));
        const bool huawei = channel == "huawei";
        // Both titles are checked each time, so a menu showing the two together, or neither, fails
        // as well.
        EXPECT_EQ(menu->huaweiTitle->ActiveSelf(), huawei);
        EXPECT_EQ(menu->normalTitle->ActiveSelf(), !huawei);
    }
}

} // namespace
