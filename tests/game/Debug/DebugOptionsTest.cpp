// The developer options page on the booted game: each row and action does
// what it says on the live services, and the clear-all rebuilds the game
// from its first scene, the same way every time.

#include "game/Debug/DebugOptions.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/prefs/Preferences.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Replay/ReplaySession.h"
#include "engine/host/AppEvents.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Services/SimulatedChannel.h"
#include "game/Session/GameController.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "tests/game/Career/GameBootFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using DefaultNamespace::DataModel;
using DefaultNamespace::DebugOptions;
using LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController;

class DebugOptionsTest : public CareerTest::GameBootFixture
{
protected:
    // Finds the page by its title and returns null when the console has none. The pointer belongs
    // to the console and the page goes away with its scene, so it must be fetched again after a
    // reload.
    Engine::DebugPage* Page()
    {
        for (const auto& page : app->Console().Pages())
            if (page->Title() == "Debug Options")
                return page.get();
        return nullptr;
    }
};

TEST_F(DebugOptionsTest, ThePageListsItsCategoriesInOrderInThisBuild)
{
    ASSERT_TRUE(DebugOptions::IsAvailable()) << "the checked build carries the page";
    Boot();
    Engine::DebugPage* page = Page();
    ASSERT_NE(page, nullptr);
    // The categories are compared as a whole list, so a new, missing or reordered one fails. The
    // rows below are looked up by name, so an additional row would pass.
    EXPECT_EQ(page->Categories(), (std::vector<std::string>{"Data Model", "Data", "Levels", "Services"}));
    for (const char* row :
         {"Currency", "WorldIndex", "LevelsCompletedSinceNewWorld", "PunchLevel", "IsFirstLaunch",
          "IsHapticEnabled", "ClearAllData", "LevelIndex", "LevelProgression", "FinishLevelSuccess",
          "FinishLevelFail", "ClearLevelData", "AdReadiness", "OldControls"})
        EXPECT_NE(page->Find(row), nullptr) << row;
    EXPECT_TRUE(page->Find("OldControls")->IsReadOnly()) << "the cohort is fixed for the run";
}

// A run that keeps a replay offers its last minute for a bug report: the
// whole session from its start (only there is the state known), marked to
// be shown from a minute before the save, closed at a frame's end.
TEST_F(DebugOptionsTest, SaveLastMinuteWritesTheSessionMarkedFromAMinuteBeforeTheSave)
{
    std::shared_ptr<DefaultNamespace::ReplayRecorder> recorder;
    // The hook has to be set before Boot to take effect. It captures the local recorder by
    // reference, so that variable is declared outside it and lives until the test ends.
    beforeLoad = [&](Engine::Application& application)
    {
        DefaultNamespace::ReplayFile header;
        header.build = "test";
        recorder = std::make_shared<DefaultNamespace::ReplayRecorder>(
            *application.Input(), application.GetRuntime().Events(), application.GetWorld(), header);
        // Bound in the project's container rather than a scene's, so the recorder is there for
        // whatever the boot builds.
        application.ProjectContext().BindInstance(recorder);
    };
    Boot();
    Engine::DebugPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Find("SaveLastMinute"), nullptr);
    // More than 3600 frames have to pass, or the end - 3600 below would fall before the start and
    // wrap round, being unsigned.
    Frames(3700); // past a minute of frames
    auto* options = Find<DebugOptions>();
    ASSERT_TRUE(page->Invoke("SaveLastMinute"));
    EXPECT_TRUE(options->LastSavedReplay().empty()) << "written at the frame's end, not mid-frame";
    // Read after the request and before the next frame, because the file is expected to end at the
    // frame in which the save was asked for.
    const std::uint64_t end = app->GetWorld().GetTime().FrameCount();
    Frames(1);
    const std::string path = options->LastSavedReplay();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder / DebugOptions::ReplayFolder);
    std::string error;
    // Load gives an empty optional on failure and puts the reason in error, which the assertion
    // prints.
    const std::optional<DefaultNamespace::ReplayFile> file = DefaultNamespace::ReplaySession::Load(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->endFrame, end);
    // For a save at frame 3900 the replay would be shown from frame 300, though its inputs are
    // kept from the start.
    EXPECT_EQ(file->showFrom, end - 3600) << "a minute at 60 frames a second";
    ASSERT_FALSE(file->checks.empty());
    EXPECT_EQ(file->checks.back().frame, end) << "closed with a check of the state it ends in";
    EXPECT_FALSE(file->inputs.empty()) << "the taps that booted the game are in";
}

TEST_F(DebugOptionsTest, EditsReachTheLiveServicesAndTheLevelRowsAnnounceTheirChanges)
{
    Boot();
    Engine::DebugPage* page = Page();
    ASSERT_NE(page, nullptr);
    auto* model = Find<DataModel>();
    auto* levels = Find<AbstractLevelManagementController>();

    std::vector<int> currencyEvents;
    // The connection ends with its scope. The list it writes to is declared first and so outlives
    // it; swapping the two would leave the callback with a dead reference for a moment.
    Engine::ScopedConnection heard =
        model->CurrencyChange.Subscribe([&](int v) { currencyEvents.push_back(v); });
    ASSERT_TRUE(page->Edit("Currency", 500));
    EXPECT_EQ(model->Currency(), 500);
    // Comparing the whole list also proves that one edit raises one event, not two.
    EXPECT_EQ(currencyEvents, std::vector<int>{500}) << "through the model's own setter";
    ASSERT_TRUE(page->Edit("PunchLevel", 4));
    EXPECT_EQ(model->PunchLevel(), 4);
    ASSERT_TRUE(page->Edit("IsHapticEnabled", false));
    EXPECT_FALSE(model->IsHapticEnabled());

    std::vector<std::string> changed;
    Engine::ScopedConnection named =
        page->PropertyChanged.Subscribe([&](std::string_view name) { changed.emplace_back(name); });
    ASSERT_TRUE(page->Edit("LevelProgression", 7));
    ASSERT_TRUE(page->Edit("LevelIndex", 2));
    EXPECT_EQ(levels->LevelProgression(), 7);
    EXPECT_EQ(levels->LevelIndex(), 2);
    // Clearing goes back to index 0 and progression 1, so the two rows do not share a default.
    ASSERT_TRUE(page->Invoke("ClearLevelData"));
    EXPECT_EQ(levels->LevelIndex(), 0);
    EXPECT_EQ(levels->LevelProgression(), 1);
    // The first two names come from the two edits, the last two from the clear, which announces
    // the index before the progression. The edits are made in the opposite order, so the two
    // sources can be told apart.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"LevelProgression", "LevelIndex", "LevelIndex", "LevelProgression"}));
    // The row keeps its own copy of the value for display. It has to go from the edited 7 to 1
    // without another edit, which shows that the announcement refreshed it.
    EXPECT_EQ(page->Find("LevelProgression")->shown, Engine::DebugPage::Value(1)) << "the console re-read it";

    auto* channel = Find<DefaultNamespace::SimulatedChannel>();
    ASSERT_NE(channel, nullptr);
    // The row takes the number of a choice: 0 makes the simulated channel's rule Always and 1
    // makes it Never.
    ASSERT_TRUE(page->Edit("AdReadiness", 0));
    EXPECT_EQ(channel->Readiness("revive_video").kind, DefaultNamespace::AdReadinessRule::EKind::Always);
    ASSERT_TRUE(page->Edit("AdReadiness", 1));
    EXPECT_EQ(channel->Readiness("revive_video").kind, DefaultNamespace::AdReadinessRule::EKind::Never);
}

TEST_F(DebugOptionsTest, FinishActionsEndTheLoadedLevelAndWithoutOneOnlyLog)
{
    Boot();
    Engine::DebugPage* page = Page();
    auto* game = Find<DefaultNamespace::GameController>();
    Tap(Find<DefaultNamespace::MainScreenController>()->playButton->Owner());
    DefaultNamespace::LevelController* level = game->CurrentLevel();
    // The tap only starts the level, so the test waits for it to be activated before asking it to
    // finish.
    ASSERT_TRUE(RunUntil([&] { return level->IsActivated(); }));

    ASSERT_TRUE(page->Invoke("FinishLevelFail"));
    // No frame runs between the action and this check, so the level has to be marked as finishing
    // within the call; the retry screen may take longer.
    EXPECT_TRUE(level->IsFinishing());
    auto* retry = Find<DefaultNamespace::RetryScreenController>();
    EXPECT_TRUE(RunUntil([&] { return retry->IsShowing(); })) << "the loss flow runs";

    auto* levels = Find<AbstractLevelManagementController>();
    // Unloading is asynchronous, so the next step waits until no level is listed as loaded.
    levels->UnloadAllLevels().Done("test");
    ASSERT_TRUE(RunUntil([&] { return levels->LoadedLevels().empty(); }));
    // Emptied here so that the count of one error below belongs to the action alone.
    log.Clear();
    // Invoke still returns true, since the action exists and ran; the missing level is reported
    // through the log.
    ASSERT_TRUE(page->Invoke("FinishLevelSuccess"));
    const auto errors = log.Texts(Engine::Log::ELevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No level is loaded"), std::string::npos) << errors[0];
}

TEST_F(DebugOptionsTest, ClearAllDataRebuildsTheGameFromAFreshStoreTwiceInARow)
{
    Boot();
    // The second round starts from the scene that the first one rebuilt, so anything left behind
    // by a reload shows up there. Page and services are looked up anew each time because the old
    // ones are gone.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Engine::DebugPage* page = Page();
        ASSERT_NE(page, nullptr);
        auto* model = Find<DataModel>();
        ASSERT_TRUE(page->Edit("Currency", 777));
        ASSERT_TRUE(page->Edit("LevelProgression", 5));
        // The preferences come from the project's container, which outlives the scene, so the same
        // object can be asked again after the reload.
        auto preferences = app->ProjectContext().Resolve<std::shared_ptr<Engine::Preferences>>();
        // A key written straight to the store, past the page and the model, shows that the clear
        // is not limited to the values edited above.
        preferences->SetInt("SoundEnabled", 0);
        preferences->Save();
        // The reference turns invalid when the old model is destroyed. Comparing raw pointers
        // would not do, as a new model could get the same address.
        Engine::Ref<DataModel> oldModel(model);
        log.Clear();

        ASSERT_TRUE(page->Invoke("ClearAllData"));
        const auto infos = log.Texts(Engine::Log::ELevel::Info);
        EXPECT_NE(std::find(infos.begin(), infos.end(), "All data cleared."), infos.end());
        // The old menu is still up right after the action, so MenuUp alone could be true at once;
        // the old model must be gone as well.
        ASSERT_TRUE(RunUntil([&] { return !oldModel.IsValid() && MenuUp(); })) << "scene 0 was loaded again";
        EXPECT_FALSE(preferences->HasKey("SoundEnabled")) << "every stored key went";
        EXPECT_EQ(Find<DataModel>()->Currency(), DataModel::CurrencyDefaultValue());
        EXPECT_EQ(Find<AbstractLevelManagementController>()->LevelProgression(), 1);
        // A true comparison adds 1, so this counts the pages with that title; 2 would mean the old
        // scene's page had stayed registered.
        int pages = 0;
        for (const auto& shown : app->Console().Pages())
            pages += shown->Title() == "Debug Options";
        EXPECT_EQ(pages, 1) << "the old scene's page went with it";
        // Any error logged since the log was emptied fails the round, each with its own text.
        for (const auto& line : log.Texts(Engine::Log::ELevel::Error))
            ADD_FAILURE() << line;
    }
}

} // namespace
