// The game as `vaultline` boots it (loader, then the main scene), driven by
// taps on the real buttons through the application's input feed.

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Session/GameController.h"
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
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"});
        // Scripted touches reach the game the way a finger's do.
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

    // The player falls (what its death state reports).
    first->FinishLevel(false);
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

} // namespace
