/*
 * Checks how the controller keeps two stored counters and picks the next level from them. The
 * index is the place in the ordered list, from 0; the progression starts at 1, rises by one with
 * each win and goes on past the end of the list. Tests prepare the settings and the stored values
 * first and then call Open, because the controller reads the counters when it is created. After
 * that they compare the live counters, the stored ones and the log. An override stops the storing,
 * and a repeating entry or an empty list keeps the index in place.
 */
#include "LevelManagementFixture.h"

#include <limits>

namespace
{

using namespace LevelManagementTest;
using Engine::Log::ELevel;

class DefaultLevelManagementControllerTest : public LevelManagementFixture
{
};

TEST_F(DefaultLevelManagementControllerTest, AFreshInstallStartsAtTheFirstLevelAndTheFirstWinIsStored)
{
    DefaultLevelManagementController& c = Open();
    EXPECT_EQ(c.LevelIndex(), 0);
    EXPECT_EQ(c.LevelProgression(), 1);
    // A win moves both counters and stores them in the same call; no separate save is needed.
    c.IncreaseLevel();
    EXPECT_EQ(c.LevelIndex(), 1);
    EXPECT_EQ(c.LevelProgression(), 2);
    EXPECT_EQ(StoredInt("Level Index"), 1);
    EXPECT_EQ(StoredInt("Level Progression"), 2);
    EXPECT_EQ(
        log.Texts(ELevel::Info).back(),
        "[DefaultLevelManagementController] Increasing level from 0 -> 1, level progression from 1 -> 2.");
}

TEST_F(DefaultLevelManagementControllerTest, StoredCountersAreReadAtCreation)
{
    // The two values fit together: with 30 entries, progression 43 lies in the second pass, and
    // (43 - 1) mod 30 = 12.
    Store("Level Index", 12);
    Store("Level Progression", 43);
    DefaultLevelManagementController& c = Open();
    EXPECT_EQ(c.LevelIndex(), 12);
    EXPECT_EQ(c.LevelProgression(), 43);
}

TEST_F(DefaultLevelManagementControllerTest, SetLevelIndexWrapsBothWaysAndSaves)
{
    DefaultLevelManagementController& c = Open();
    // This is not a modulo. Whatever lies below 0 goes to the last entry and whatever lies past
    // the end goes to the first, so -7 gives 29 rather than 23, and 31 gives 0 rather than 1.
    const std::vector<std::pair<int, int>> cases = {{-1, 29}, {30, 0}, {29, 29}, {31, 0}, {-7, 29}, {5, 5}};
    for (auto [given, stored] : cases)
    {
        c.SetLevelIndex(given);
        EXPECT_EQ(c.LevelIndex(), stored) << given;
        EXPECT_EQ(StoredInt("Level Index"), stored) << given;
    }
}

TEST_F(DefaultLevelManagementControllerTest, SetLevelProgressionFloorsAtOne)
{
    DefaultLevelManagementController& c = Open();
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {57, 57}};
    for (auto [given, stored] : cases)
    {
        c.SetLevelProgression(given);
        EXPECT_EQ(c.LevelProgression(), stored) << given;
        EXPECT_EQ(StoredInt("Level Progression"), stored) << given;
    }
}

// N = 30, every entry enabled for second playthroughs except entry 2.
TEST_F(DefaultLevelManagementControllerTest, PeakLevelIndexFollowsTheWorkedExample)
{
    settings->orderedLevels[2].enabledOnSecondPlaythrough = false;
    DefaultLevelManagementController& c = Open();
    // The loop stops at 29 because the first pass covers only progressions below the number of
    // entries; 30 already follows the later rule.
    for (int p = 1; p < 30; ++p)
        EXPECT_EQ(c.PeakLevelIndex(p - 1, p), p - 1) << "first pass plays every entry, progression " << p;
    EXPECT_EQ(c.PeakLevelIndex(2, 3), 2) << "the disabled entry is played on the first pass";
    // After the first pass the index is first reduced modulo 30, so 30 gives 0 and 65 gives 5. If
    // that entry is disabled, the scan moves up to the next enabled one: 2 gives 3.
    EXPECT_EQ(c.PeakLevelIndex(30, 31), 0) << "30 mod 30";
    EXPECT_EQ(c.PeakLevelIndex(2, 33), 3) << "entry 2 is skipped later";
    EXPECT_EQ(c.PeakLevelIndex(2, 30), 3) << "progression 30 is not below 30";
    EXPECT_EQ(c.PeakLevelIndex(65, 70), 5) << "far beyond wraps too";

    // Winning the level at progression 30 (index 29).
    c.SetLevelIndex(29);
    c.SetLevelProgression(30);
    EXPECT_EQ(c.GetNextLevelIndex(), 0);
    c.IncreaseLevel();
    EXPECT_EQ(c.LevelIndex(), 0);
    EXPECT_EQ(c.LevelProgression(), 31);
    // The step from here asks for index 2 at progression 33. Entry 2 is disabled, so the answer is
    // 3.
    c.SetLevelIndex(1);
    c.SetLevelProgression(32);
    EXPECT_EQ(c.NextLevelIndex(), 3);
}

TEST_F(DefaultLevelManagementControllerTest, DisabledEntriesAfterTheLastEnabledOneAreStillPlayed)
{
    settings->orderedLevels[28].enabledOnSecondPlaythrough = false;
    settings->orderedLevels[29].enabledOnSecondPlaythrough = false;
    DefaultLevelManagementController& c = Open();
    // The scan runs only from the asked index to the end of the list. Neither 28 nor 29 is
    // enabled, so it finds nothing and the asked index is kept.
    EXPECT_EQ(c.PeakLevelIndex(28, 60), 28);
    EXPECT_EQ(c.PeakLevelIndex(29, 61), 29);
    EXPECT_EQ(c.PeakLevelIndex(27, 59), 27);

    // Progression 58 is well past the first pass, so the flags count. The four wins ask for 28,
    // 29, 30 mod 30 = 0, and 1.
    c.SetLevelIndex(27);
    c.SetLevelProgression(58);
    std::vector<int> played;
    for (int i = 0; i < 4; ++i)
    {
        c.IncreaseLevel();
        played.push_back(c.LevelIndex());
    }
    EXPECT_EQ(played, (std::vector<int>{28, 29, 0, 1})) << "the scan never wraps";
}

TEST_F(DefaultLevelManagementControllerTest, TheEnumeratorWalksThePlayOrderFromTheCurrentLevel)
{
    // Replaced before Open, so the controller is built on the list of four.
    settings = Catalogue(4);
    settings->orderedLevels[1].enabledOnSecondPlaythrough = false;
    Store("Level Index", 2);
    Store("Level Progression", 3);
    DefaultLevelManagementController& c = Open();
    // The first call gives the current level, not the one after it. Each further call adds one to
    // both counters. A skip is not carried along: (1,6) gives entry 2 because entry 1 is disabled,
    // and the next step still asks for (2,7), so Level 03 comes twice in a row.
    auto next = c.GetLevelWrapperEnumeratorFromCurrent();
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i)
        names.push_back(next()->LevelName());
    // (2,3) (3,4) (0,5) (1,6)->2 (2,7) (3,8) (0,9)
    EXPECT_EQ(names, (std::vector<std::string>{"Level 03", "Level 04", "Level 01", "Level 03", "Level 03",
                                               "Level 04", "Level 01"}));
}

TEST_F(DefaultLevelManagementControllerTest, ClearResetsAndStoresBothCounters)
{
    Store("Level Index", 12);
    Store("Level Progression", 43);
    DefaultLevelManagementController& c = Open();
    c.Clear();
    EXPECT_EQ(c.LevelIndex(), 0);
    EXPECT_EQ(c.LevelProgression(), 1);
    EXPECT_EQ(StoredInt("Level Index"), 0);
    EXPECT_EQ(StoredInt("Level Progression"), 1);
    // This message has the prefix "[LevelController]", unlike the other controller messages
    // checked here.
    EXPECT_EQ(log.Texts(ELevel::Info).back(),
              "[LevelController] Cleared level to 0, level progression to 1.");
}

// Stored indexes outside the catalogue (an update with fewer levels, or a
// damaged store giving a negative one) are reported, reset and saved.
TEST_F(DefaultLevelManagementControllerTest, AStoredIndexOutsideTheCatalogueIsResetToTheFirstLevel)
{
    // 30 is the first index past the end of the list, and -1 the first one before it.
    for (int stored : {30, 45, -1, -20})
    {
        // The log carries over from one pass to the next, so it is emptied for the count of
        // exactly one error to hold for each value.
        log.Clear();
        Store("Level Index", stored);
        DefaultLevelManagementController& c = Open();
        // The caller still gets a usable entry, the first one, and the index is put back to 0 both
        // in memory and in the store.
        const LevelWrapper* entry = c.GetLevelAtIndex(c.LevelIndex());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->LevelName(), "Level 01") << stored;
        EXPECT_EQ(c.LevelIndex(), 0) << stored;
        EXPECT_EQ(StoredInt("Level Index"), 0) << stored;
        ASSERT_EQ(log.Texts(ELevel::Error).size(), 1u) << stored;
        EXPECT_EQ(
            log.Texts(ELevel::Error)[0],
            fmt::format(
                "[DefaultLevelManagementController] Loading level with index {} is out of bounds of the "
                "ordered levels list (count = 30).\r\nResetting LevelIndex and saving.",
                stored));
    }
}

TEST_F(DefaultLevelManagementControllerTest, AStoredProgressionBelowOneReadsAsOne)
{
    // At the smallest int a subtraction would overflow, so the value has to be raised to 1 before
    // any such arithmetic.
    for (int stored : {0, -5, std::numeric_limits<int>::min()})
    {
        Store("Level Progression", stored);
        // Open is called in each pass because the stored value is read only when a controller is
        // created.
        EXPECT_EQ(Open().LevelProgression(), 1) << stored;
    }
}

TEST_F(DefaultLevelManagementControllerTest, WrongTypedCountersReadAsDefaults)
{
    {
        // Saved and gone before Open, so the controller finds these values in the file.
        Engine::Preferences stored(folder.File());
        stored.SetString("Level Index", "seven");
        stored.SetFloat("Level Progression", 9.5f);
        ASSERT_TRUE(stored.Save());
    }
    DefaultLevelManagementController& c = Open();
    // A value of another type is not converted: 9.5 reads as the default 1, not as 9.
    EXPECT_EQ(c.LevelIndex(), 0);
    EXPECT_EQ(c.LevelProgression(), 1);
}

TEST_F(DefaultLevelManagementControllerTest, AnEmptyCatalogueIsReportedAndNeverDividesByZero)
{
    settings = Catalogue(0);
    Store("Level Index", 3);
    DefaultLevelManagementController& c = Open();
    EXPECT_EQ(c.GetLevelAtIndex(3), nullptr);
    ASSERT_EQ(log.Texts(ELevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(ELevel::Error)[0],
              "[DefaultLevelManagementController] The ordered levels list is empty! Could not load level "
              "with index "
              "3. Are the levels enabled, and was the ordered levels list ever generated in the editor?");
    // With no entries there is no count to take a modulo by, so the answer has to be 0 before any
    // division.
    EXPECT_EQ(c.PeakLevelIndex(5, 40), 0);
    EXPECT_EQ(c.GetNextLevelIndex(), 0);
    // The enumerator itself can be called, but it hands out null, so its users have to check the
    // result.
    EXPECT_EQ(c.GetLevelWrapperEnumeratorFromCurrent()(), nullptr);
    // On a filled list -1 means the last entry. Here count - 1 would be -1, so the index stays at
    // 0.
    c.SetLevelIndex(-1);
    EXPECT_EQ(c.LevelIndex(), 0);

    c.SetLevelProgression(4);
    log.Clear();
    // The progression still counts the win although there is no entry to move to, and the message
    // leaves the index out.
    c.IncreaseLevel();
    EXPECT_EQ(c.LevelProgression(), 5);
    EXPECT_EQ(log.Texts(ELevel::Info),
              std::vector<std::string>{
                  "[DefaultLevelManagementController] Increasing level progression from 4 -> 5."});

    std::string rejection;
    // No frame is run in this test, so the rejection has to reach the handler at once.
    c.LoadCurrentLevel().Catch([&](const Engine::PromiseError& e) { rejection = e.Message(); });
    EXPECT_NE(rejection.find("The ordered levels list is empty"), std::string::npos) << rejection;
}

TEST_F(DefaultLevelManagementControllerTest, AGeneratedEntrySetToRepeatKeepsTheIndex)
{
    auto generated = std::make_shared<LibraryOrlix::LevelManagement::Model::AbstractGeneratedLevel>();
    generated->SetName("Endless");
    LevelWrapper endless(generated, "Generated Level");
    // A win on such an entry raises the progression alone: two wins take it from 5 to 7 while the
    // index stays at 4.
    endless.repeatInfinitely = true;
    settings->orderedLevels[4] = endless;
    Store("Level Index", 4);
    Store("Level Progression", 5);
    DefaultLevelManagementController& c = Open();
    c.IncreaseLevel();
    c.IncreaseLevel();
    EXPECT_EQ(c.LevelIndex(), 4);
    EXPECT_EQ(c.LevelProgression(), 7);
    EXPECT_EQ(StoredInt("Level Progression"), 7);
    EXPECT_EQ(log.Texts(ELevel::Info).back(), "[DefaultLevelManagementController] Level 4 is set to repeat. "
                                              "Increasing level progression from 6 -> 7.");
    EXPECT_EQ(c.GetLevelAtIndex(4)->LevelName(), "Endless");
}

TEST_F(DefaultLevelManagementControllerTest, AnOverrideLevelIsAnnouncedAndNothingIsSaved)
{
    // An override counts only on a development host. The switch is static rather than part of the
    // fixture, so each override test sets the value it needs.
    Engine::Platform::SetDevelopmentHost(true);
    settings->SetOverrideLoadLevel(LevelWrapper("Scenes/Levels/Level 07"));
    Store("Level Index", 3);
    Store("Level Progression", 4);
    DefaultLevelManagementController& c = Open();
    EXPECT_TRUE(c.IsOverrideLevelSet());
    EXPECT_EQ(
        log.Texts(ELevel::Info).front(),
        "[DefaultLevelManagementController] An override level (\"Level 07\") is set and will be loaded.");
    c.IncreaseLevel();
    EXPECT_EQ(log.Texts(ELevel::Info)[1], "[DefaultLevelManagementController] NOTE: level will stay the same "
                                          "because an override level is set.");
    // The new progression is taken in memory but not written: the live counter reads 20 while the
    // store still holds 4.
    c.SetLevelProgression(20);
    c.Clear();
    EXPECT_EQ(c.LevelProgression(), 20) << "Clear does nothing while an override is set";
    EXPECT_EQ(StoredInt("Level Index"), 3);
    EXPECT_EQ(StoredInt("Level Progression"), 4);
}

TEST_F(DefaultLevelManagementControllerTest, AnOverrideClearedOrSetAfterStartUpIsFollowedAtOnce)
{
    Engine::Platform::SetDevelopmentHost(true);
    settings->SetOverrideLoadLevel(LevelWrapper("Scenes/Levels/Level 07"));
    Store("Level Index", 3);
    DefaultLevelManagementController& c = Open();
    ASSERT_TRUE(c.IsOverrideLevelSet());

    // The controller has to ask the settings each time rather than remember the state at start-up.
    // With the override gone, the win takes the stored index from 3 to 4; once it is set again, a
    // further win leaves the 4 alone.
    settings->ClearOverrideLoadLevel();
    EXPECT_FALSE(c.IsOverrideLevelSet());
    c.IncreaseLevel();
    EXPECT_EQ(StoredInt("Level Index"), 4) << "progression is saved again";

    settings->SetOverrideLoadLevel(LevelWrapper("Scenes/Levels/Level 07"));
    c.IncreaseLevel();
    EXPECT_EQ(StoredInt("Level Index"), 4) << "and not while an override is set again";
}

TEST_F(DefaultLevelManagementControllerTest, TheOverrideIsIgnoredOnAShippedBuild)
{
    Engine::Platform::SetDevelopmentHost(false);
    settings->SetOverrideLoadLevel(LevelWrapper("Scenes/Levels/Level 07"));
    DefaultLevelManagementController& c = Open();
    EXPECT_FALSE(c.IsOverrideLevelSet());
    // The override is still in the settings but has no effect, so this win is stored as usual,
    // from 0 to 1.
    c.IncreaseLevel();
    EXPECT_EQ(StoredInt("Level Index"), 1);
}

} // namespace
