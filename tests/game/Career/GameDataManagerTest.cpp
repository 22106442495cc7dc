/*
 * Runs the career manager through launches against a save file on disk and checks both what it
 * holds in memory and what the file then contains. A test may first lay down a save with Store,
 * then starts the manager with Launch, makes changes and reads the file back through Saved or
 * FileBytes. Relaunch shows what a later start would load. The order matters: saves and broken
 * catalogues have to be in place before Launch, because loading and repair happen there. Later
 * tests take the file, its folder or the catalogues away and check what survives.
 */
#include "CareerTestSupport.h"

#include "game/Career/CareerID.h"

namespace
{

using namespace CareerTest;
using DefaultNamespace::CareerID;
using DefaultNamespace::ExtraType;
using DefaultNamespace::GameDataManager;
using DefaultNamespace::PlayerCharacterData;
using Engine::Log::ELevel;
using Record = CareerSaveRecord;

using GameDataManagerTest = CareerFixture;

TEST_F(GameDataManagerTest, TheFirstLaunchWritesEmptyCountersAndTheFirstCharacter)
{
    GameDataManager& career = Launch();
    ASSERT_TRUE(career.IsReady());
    // Byte for byte what the shipped game's formatter writes for a new
    // player with these four characters.
    EXPECT_EQ(FileBytes(SavePath()), CodecFixture("first-launch.bin"));
    // The same file decoded: both counter maps are empty rather than filled with zeros, while the
    // character record is already there.
    EXPECT_EQ(Saved(), (Record{{}, {}, DefaultCharacters()}));
    EXPECT_EQ(career.GetCurrentSelectedCharacter(), 0);
    // Goals and characters come from the catalogues, not from the save, so they are listed
    // although no counter exists yet.
    EXPECT_EQ(career.CareerList().size(), 8u);
    EXPECT_EQ(career.GetAllCharactersData().size(), 4u);
    // A missing file at start-up is the normal first launch, not a warning.
    EXPECT_TRUE(mLog.Texts(ELevel::Warning).empty());
    EXPECT_TRUE(mLog.Texts(ELevel::Error).empty());
}

TEST_F(GameDataManagerTest, EveryCountIsWrittenAtOnceAndReadBackAtTheNextLaunch)
{
    GameDataManager& career = Launch();
    // Without an amount the call adds 1. The file is read straight afterwards, with no call to
    // Save in between, so AddTimes itself has to write it.
    career.AddTimes(CareerID::bomb);
    EXPECT_EQ(Saved().mCareerTimes, (std::map<int, int>{{5, 1}}));
    // The amount is added to the stored count: 1 + 4 = 5.
    career.AddTimes(CareerID::bomb, 4);
    EXPECT_EQ(Saved().mCareerTimes, (std::map<int, int>{{5, 5}}));
    career.AddTimes(CareerID::avoidBullet, 3);
    // SetLevel writes the counter under key 1. It comes first in the expected map only because
    // std::map sorts by key.
    career.SetLevel(12);
    EXPECT_EQ(Saved().mCareerTimes, (std::map<int, int>{{1, 12}, {3, 3}, {5, 5}}));
    career.SetLevel(11); // set, not added
    // RefreshGot fills a second map under the same key, so the count of 5 for bomb stays as it
    // was.
    career.RefreshGot(CareerID::bomb, 2);
    EXPECT_EQ(Saved().mCareerGotLevel, (std::map<int, int>{{5, 2}}));

    GameDataManager& again = Relaunch();
    // The lower 11 has replaced 12: SetLevel keeps the last value, not the highest.
    EXPECT_EQ(again.GetCareerTimes(), (std::map<int, int>{{1, 11}, {3, 3}, {5, 5}}));
    EXPECT_EQ(again.GetCareerGotLevel(), (std::map<int, int>{{5, 2}}));
    EXPECT_TRUE(mLog.Texts(ELevel::Error).empty());
}

TEST_F(GameDataManagerTest, OnlyQuietAndMultiKillsAreCountedFromExtras)
{
    GameDataManager& career = Launch();
    // Nine extras go in and three are counted: quietkill twice and multiKill once. The other six
    // must not even create an entry, since a key with count 0 would already make the maps differ.
    // That includes avoidBullet and defend, which do have counters of their own when passed as a
    // CareerID.
    for (ExtraType extra : {ExtraType::normal, ExtraType::quietkill, ExtraType::multiKill,
                            ExtraType::avoidBullet, ExtraType::boomKill, ExtraType::defend,
                            ExtraType::speedUp, ExtraType::atkSpeed, ExtraType::quietkill})
        career.AddTimes(extra);
    EXPECT_EQ(career.GetCareerTimes(),
              (std::map<int, int>{{CareerID::multiKill, 1}, {CareerID::quietKill, 2}}));
    EXPECT_EQ(Saved().mCareerTimes, career.GetCareerTimes());
}

TEST_F(GameDataManagerTest, ACounterAtTheLimitStaysThere)
{
    // The two ends of a 32-bit int. The lower one is written as a subtraction because the literal
    // 2147483648 does not fit an int.
    Store(
        {{{CareerID::avoidBullet, 2147483647}, {CareerID::bomb, -2147483647 - 1}}, {}, DefaultCharacters()});
    GameDataManager& career = Launch();
    // A plain addition would overflow here, which is undefined behaviour for a signed int. The
    // count has to stop at the limit in both directions: upwards for +1, downwards for -1.
    career.AddTimes(CareerID::avoidBullet);
    career.AddTimes(CareerID::bomb, -1);
    EXPECT_EQ(Saved().mCareerTimes,
              (std::map<int, int>{{CareerID::avoidBullet, 2147483647}, {CareerID::bomb, -2147483647 - 1}}));
}

TEST_F(GameDataManagerTest, CharacterChoicesAreSavedWithTheSelection)
{
    GameDataManager& career = Launch();
    career.SetCharacterBought(2);
    career.SetCharacterBought(9); // not in the catalogue: ignored
    // Buying alone does not write the file; the selection that follows does.
    EXPECT_EQ(Saved().mPlayerCharacterData, DefaultCharacters());
    // This is a local copy, so the new CurrSelected means nothing to the manager until
    // SetPlayerCharacterData hands it back. The copy has to be taken after the purchase, or it
    // would return an unlock map without character 2. Key 9 is absent, which shows that the
    // unknown purchase left no trace.
    PlayerCharacterData choice = career.GetPlayerCharacterData();
    EXPECT_EQ(choice.UnlockDict, (std::map<int, bool>{{0, true}, {1, false}, {2, true}, {3, false}}));
    choice.CurrSelected = 2;
    career.SetPlayerCharacterData(choice);
    EXPECT_EQ(Saved().mPlayerCharacterData,
              (PlayerCharacterRecord{2, {{0, true}, {1, false}, {2, true}, {3, false}}}));
    // The selection survives the reload because character 2 is owned; one that is not owned would
    // be reset to 0 on loading.
    EXPECT_EQ(Relaunch().GetCurrentSelectedCharacter(), 2);
}

TEST_F(GameDataManagerTest, AStoredCharacterTheCatalogueDoesNotKnowIsDroppedAtTheNextSave)
{
    // Character 7 is the unknown one. The selection, 1, is owned and known, so nothing needs
    // repair and loading must stay silent.
    Store({{{1, 4}}, {}, PlayerCharacterRecord{1, {{0, true}, {1, true}, {7, true}}}});
    GameDataManager& career = Launch();
    EXPECT_TRUE(mLog.Texts(ELevel::Error).empty());
    EXPECT_TRUE(mLog.Texts(ELevel::Warning).empty());
    // Character 2 and 3 were not in the file: they keep their defaults.
    EXPECT_EQ(career.GetPlayerCharacterData(),
              (PlayerCharacterData{1, {{0, true}, {1, true}, {2, false}, {3, false}}}));
    // One counter change rewrites the whole record, characters included: 7 disappears from the
    // file, and 2 and 3 are added with their defaults.
    career.AddTimes(CareerID::power);
    EXPECT_EQ(Saved(), (Record{{{1, 4}, {8, 1}},
                               {},
                               PlayerCharacterRecord{1, {{0, true}, {1, true}, {2, false}, {3, false}}}}));
}

// A stored character record and the state expected after loading it. The text in what becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct StoredSelection
{
    const char* what;
    PlayerCharacterRecord stored;
    PlayerCharacterData loaded;
};

// Adds only the parameter: CareerFixture already brings the testing::Test base, and inheriting
// TestWithParam as well would bring in a second one.
class SelectionRepairTest : public CareerFixture, public testing::WithParamInterface<StoredSelection>
{
};

// A selected character the player has no skin for would leave the player
// invisible: the free first character takes its place.
TEST_P(SelectionRepairTest, FallsBackToTheFirstCharacter)
{
    Store({{}, {}, GetParam().stored});
    GameDataManager& career = Launch();
    EXPECT_EQ(career.GetPlayerCharacterData(), GetParam().loaded);
    EXPECT_TRUE(Logged(ELevel::Warning, "is not an owned character; selecting 0"));
    // Forces a save, so that the repaired selection has to reach the file and not just memory. The
    // character record is optional in a save, hence the dereference in the next check.
    career.AddTimes(CareerID::level);
    EXPECT_EQ(Saved().mPlayerCharacterData->mCurrSelected, 0);
}

// Unknown: 7 is marked as owned but is not in the catalogue, so it is dropped and cannot stay
// selected. NotOwned: 2 is known, but its flag is false. NothingOwned: falling back to 0 also has
// to unlock 0, otherwise the fallback would itself be a character the player lacks. Negative: -1
// is replaced while the ownership of 3 is kept, so the repair does not reset the other unlocks.
INSTANTIATE_TEST_SUITE_P(
    Selections, SelectionRepairTest,
    testing::Values(
        StoredSelection{
            "Unknown", {7, {{0, true}, {7, true}}}, {0, {{0, true}, {1, false}, {2, false}, {3, false}}}},
        StoredSelection{
            "NotOwned", {2, {{0, true}, {2, false}}}, {0, {{0, true}, {1, false}, {2, false}, {3, false}}}},
        StoredSelection{"NothingOwned",
                        {3, {{0, false}, {1, false}, {2, false}, {3, false}}},
                        {0, {{0, true}, {1, false}, {2, false}, {3, false}}}},
        StoredSelection{
            "Negative", {-1, {{0, true}, {3, true}}}, {0, {{0, true}, {1, false}, {2, false}, {3, true}}}}),
    [](const testing::TestParamInfo<StoredSelection>& info) { return std::string(info.param.what); });

TEST_F(GameDataManagerTest, AFileWithoutCharacterDataKeepsTheDefaults)
{
    // The nullopt leaves the character part out of the save altogether. The counters beside it
    // must still load, so the missing part does not make the file count as unreadable.
    Store({{{2, 3}}, {}, std::nullopt});
    GameDataManager& career = Launch();
    EXPECT_EQ(career.GetCareerTimes(), (std::map<int, int>{{2, 3}}));
    EXPECT_EQ(career.GetPlayerCharacterData(),
              (PlayerCharacterData{0, {{0, true}, {1, false}, {2, false}, {3, false}}}));
}

// The player cleared the app's data while playing: the next save starts
// again from nothing, as a new player.
TEST_F(GameDataManagerTest, AFileDeletedDuringPlayStartsOverAtTheNextSave)
{
    GameDataManager& career = Launch();
    career.AddTimes(CareerID::level, 9);
    career.RefreshGot(CareerID::level, 1);
    career.SetCharacterBought(3);
    // Pairs selection 3 with the current unlock map, which already holds the purchase made one
    // line earlier. This call also saves, so the file removed next contained all of this progress.
    career.SetPlayerCharacterData({3, career.GetPlayerCharacterData().UnlockDict});
    fs::remove(SavePath());

    career.AddTimes(CareerID::defend); // a shield picked up
    EXPECT_EQ(FileBytes(SavePath()), CodecFixture("shield-after-reset.bin"));
    // The old progress is dropped from memory too: the 9, the refreshed level and character 3.
    // Only the change that triggered the save is kept, so the reset has to come before the count
    // is added.
    EXPECT_EQ(career.GetCareerTimes(), (std::map<int, int>{{6, 1}}));
    EXPECT_TRUE(career.GetCareerGotLevel().empty());
    EXPECT_EQ(career.GetCurrentSelectedCharacter(), 0);
}

TEST_F(GameDataManagerTest, AVanishedDataFolderIsMadeAgainAndTheCareerStartsOverOnlyOnce)
{
    GameDataManager& career = Launch();
    career.AddTimes(CareerID::level, 9);
    // Takes the folder along with the file, so the next save has to create both.
    fs::remove_all(SaveFolder());

    career.AddTimes(CareerID::defend);
    ASSERT_TRUE(fs::exists(SavePath())) << "the folder and the file are written again";
    career.AddTimes(CareerID::defend);
    // The first call starts over and counts 1; the second finds the file again and counts 2. A
    // reset on both calls would leave 1.
    EXPECT_EQ(career.GetCareerTimes(), (std::map<int, int>{{6, 2}}))
        << "started over once, then kept counting";
    EXPECT_EQ(Relaunch().GetCareerTimes(), (std::map<int, int>{{6, 2}}))
        << "and it is what the next launch reads";
}

TEST_F(GameDataManagerTest, AFolderThatCannotBeWrittenAgainDoesNotWipeEachChange)
{
    GameDataManager& career = Launch();
    career.AddTimes(CareerID::level, 9);
    fs::remove_all(SaveFolder());
    // A plain file under the folder's name keeps the folder from being created, so the saves below
    // cannot succeed.
    WriteText(SaveFolder(), "a file where the folder was");

    career.AddTimes(CareerID::defend);
    career.AddTimes(CareerID::defend);
    // The save file is still missing at the second call. Starting over whenever it is missing
    // would give 1 here; the expected 2 means one disappearance causes one reset.
    EXPECT_EQ(career.GetCareerTimes(), (std::map<int, int>{{6, 2}}))
        << "the play since the reset is kept while saving fails";
    // Frees the folder's path again before the test ends.
    fs::remove(SaveFolder());
}

TEST_F(GameDataManagerTest, SavesReplaceTheFileWholeAndLeaveNoTemporaryFiles)
{
    // What a write killed half-way leaves behind.
    WriteText(SaveFolder() / ".CareerData.ZKT.tmp-a1B2c3", "half a save");
    GameDataManager& career = Launch();
    // Five saves in a row, each with a chance to leave a temporary file of its own.
    for (int i = 0; i < 5; ++i)
        career.AddTimes(CareerID::quietKill);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SaveFolder()))
        names.push_back(entry.path().filename().string());
    // The leftover planted before the launch must be gone too, not just the files of these saves.
    // Directory order is unspecified, but with a single expected name no sorting is needed.
    EXPECT_EQ(names, std::vector<std::string>{"CareerData.ZKT"});
}

TEST_F(GameDataManagerTest, TheDeleteSwitchStartsFromANewFile)
{
    Store({{{1, 30}}, {{1, 2}}, DefaultCharacters()});
    // The callback sets the switch early enough for loading to see it.
    GameDataManager& career = Launch([](GameDataManager& manager) { manager.deleteFile = true; });
    EXPECT_TRUE(Logged(ELevel::Warning, "******* SAVE FILE NOT FOUND, SAVING A NEW FILE***********"));
    EXPECT_TRUE(career.GetCareerTimes().empty());
    // The stored 30 and 2 are gone and the bytes equal those of a new player. Unlike a real first
    // launch, this path does log a warning.
    EXPECT_EQ(FileBytes(SavePath()), CodecFixture("first-launch.bin"));
}

TEST_F(GameDataManagerTest, IconsAreLookedUpByGoalAndCharacterId)
{
    GameDataManager& career = Launch(
        [](GameDataManager& manager)
        {
            manager.allIcon = {"UI/Career/level", "UI/Career/multi"};
            manager.skinIcon = {"UI/Skins/0", "UI/Skins/1"};
        });
    // Goal ids count from 1 and character ids from 0. With two icons each, goals 1 and 2 match
    // while 0 and 3 fall outside; for characters 0 and 1 match.
    EXPECT_EQ(career.GetSpriteByID(1), "UI/Career/level");
    EXPECT_EQ(career.GetSpriteByID(2), "UI/Career/multi");
    EXPECT_EQ(career.GetSpriteByID(0), std::nullopt);
    EXPECT_EQ(career.GetSpriteByID(3), std::nullopt);
    EXPECT_EQ(career.GetSkinIcon(0), "UI/Skins/0");
    EXPECT_EQ(career.GetSkinIcon(1), "UI/Skins/1");
    // A character without an icon (more characters than icons authored).
    EXPECT_EQ(career.GetSkinIcon(2), std::nullopt);
    EXPECT_EQ(career.GetSkinIcon(-1), std::nullopt);
    EXPECT_TRUE(Logged(ELevel::Error, "No skin icon for character 2: 2 icons are set."));
}

TEST_F(GameDataManagerTest, IsTheGameWideInstance)
{
    GameDataManager& career = Launch();
    // Compares addresses, so a second manager created by Instance would fail even if it held equal
    // data.
    EXPECT_EQ(&GameDataManager::Instance(mWorld), &career);
}

// One damaged catalogue file and the error it has to cause. The content pointer must not be null,
// because its first character is read to choose between overwriting and removing the file.
struct BrokenCatalogue
{
    const char* what;
    const char* file; // below the own asset root; empty text removes it
    const char* content;
    const char* message;
};

class BrokenCatalogueTest : public CareerFixture, public testing::WithParamInterface<BrokenCatalogue>
{
};

// A broken catalogue stops start-up, and the player's file is left exactly
// as it was for the build that can read it.
TEST_P(BrokenCatalogueTest, StopsStartUpWithoutTouchingTheFile)
{
    const BrokenCatalogue& broken = GetParam();
    if (*broken.content)
        WriteText(OwnAssets() / broken.file, broken.content);
    else
        fs::remove(OwnAssets() / broken.file);
    // Lists only characters 0 and 1 on purpose: a manager that loaded this would write 2 and 3
    // back as well, so even a bare Save would change the bytes.
    const Record stored{{{1, 30}}, {{1, 2}}, PlayerCharacterRecord{1, {{0, true}, {1, true}}}};
    Store(stored);
    // Read before Launch, so that a write during start-up is caught too.
    const std::vector<std::byte> before = FileBytes(SavePath());

    GameDataManager& career = Launch();
    EXPECT_FALSE(career.IsReady());
    EXPECT_TRUE(Logged(ELevel::Error, broken.message)) << testing::PrintToString(mLog.Texts(ELevel::Error));
    // These calls would normally change state and write the file, and Save asks for it outright.
    // While the manager is not ready, none of them may get through.
    career.AddTimes(CareerID::level);
    career.SetLevel(3);
    career.RefreshGot(1, 1);
    career.SetPlayerCharacterData({});
    career.Save();
    EXPECT_EQ(FileBytes(SavePath()), before);
    // Both lists are empty even though each case damages only one catalogue: a good catalogue is
    // not kept beside a failed one.
    EXPECT_TRUE(career.CareerList().empty());
    EXPECT_TRUE(career.GetAllCharactersData().empty());
}

// The numbers in the messages are positions counted from one, not ids: the character with id 0 is
// reported as character 1.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, BrokenCatalogueTest,
    testing::Values(
        BrokenCatalogue{
            "CareerNotANumber", "Career/CareerData.xml", "<?xml version=\"1.0\"?><R><C><ID>x</ID></C></R>",
            "[GameDataManager] The career catalogue \"Career/CareerData\" cannot be parsed: goal 1: ID "
            "\"x\" is not a number"},
        BrokenCatalogue{
            "CharacterCostNotANumber", "Career/CharactersData.xml",
            "<?xml version=\"1.0\"?><R><C id=\"0\"><P>free</P></C></R>",
            "[GameDataManager] The character catalogue \"Career/CharactersData\" cannot be parsed: "
            "character 1: cost \"free\" is not a number"},
        BrokenCatalogue{"NoCharacters", "Career/CharactersData.xml", "<?xml version=\"1.0\"?><R></R>",
                        "lists no characters"},
        BrokenCatalogue{"CareerMissing", "Career/CareerData.xml", "",
                        "[GameDataManager] Cannot read the catalogue \"Career/CareerData\""}),
    [](const testing::TestParamInfo<BrokenCatalogue>& info) { return std::string(info.param.what); });

} // namespace
