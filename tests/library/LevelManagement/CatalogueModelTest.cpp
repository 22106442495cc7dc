/*
 * Checks the parts of the level catalogue that work without a controller: the natural order of
 * names, the replacing of unwanted characters in names, the entries with their names and kinds,
 * and the settings that hold the ordered list. They come together when the list is regenerated:
 * the given paths become entries, these are sorted naturally if that option is on, and an entry
 * that was already listed keeps its flags.
 */
#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"
#include "library/LevelManagement/Model/AbstractGeneratedLevel.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"
#include "library/Miscellaneous/Comparers/AlphanumComparer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using LibraryOrlix::LevelManagement::Controller::AbstractProgressionHandler;
using LibraryOrlix::LevelManagement::Model::LevelManagementSettings;
using LibraryOrlix::LevelManagement::Model::LevelWrapper;
using LibraryOrlix::Miscellaneous::Comparers::AlphanumComparer;

// Only the sign of a comparison is tested, so its size is dropped here.
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST(AlphanumComparerTest, NaturalOrder)
{
    struct Case
    {
        const char* x;
        const char* y;
        int sign;
    };
    // Digit runs compare by value, so 2 comes before 10 and "010" equals "10". A lower-case letter
    // sorts before its capital. The longest runs do not fit in 64 bits, and the last pair of them
    // differs in the final digit alone, so a run cannot be parsed into a built-in integer or a
    // double. A null on either side gives 0, even against "a", so 0 does not prove that two texts
    // match.
    const std::vector<Case> cases = {
        {"Level 2", "Level 10", -1},
        {"Level 10", "Level 2", 1},
        {"a", "a1", -1},
        {"a1", "a", 1},
        {"10", "010", 0},
        {"Level 03", "Level 3", 0},
        {"", "", 0},
        {"", "a", -1},
        {"b", "a", 1},
        {"level 3", "Level 4", -1},
        {"Level 3", "level 3", 1},
        {"LEVEL", "Level", 1},
        {"x9", "x10", -1},
        {"Level 2a", "Level 2b", -1},
        {"99999999999999999999", "100000000000000000000", -1}, // past 32 bits: no overflow
        {"file123456789012345678901", "file123456789012345678900", 1},
        {nullptr, "a", 0},
        {"a", nullptr, 0},
        {nullptr, nullptr, 0},
    };
    // A null is swapped for "(missing)" because streaming a null char pointer is undefined
    // behaviour.
    for (const Case& c : cases)
        EXPECT_EQ(Sign(AlphanumComparer::Compare(c.x, c.y)), c.sign)
            << (c.x ? c.x : "(missing)") << " vs " << (c.y ? c.y : "(missing)");
}

TEST(AlphanumComparerTest, SortsLevelNamesNaturally)
{
    std::vector<std::string> names = {"Level 10", "Level 2", "Level 1", "Level 21", "Level 3"};
    std::sort(names.begin(), names.end(), AlphanumComparer());
    EXPECT_EQ(names, (std::vector<std::string>{"Level 1", "Level 2", "Level 3", "Level 10", "Level 21"}));
    // A chunk holds either digits or other characters, and a space counts with the letters. "Level
    // 10" therefore splits into "Level " and "10".
    EXPECT_TRUE(AlphanumComparer::InChunk('1', '9'));
    EXPECT_TRUE(AlphanumComparer::InChunk('a', ' '));
    EXPECT_FALSE(AlphanumComparer::InChunk('a', '1'));
}

TEST(ProgressionHandlerTest, GetSafeLevelNameReplacesRunsOfOtherCharacters)
{
    // A whole run becomes one underscore: the space and the # in "Boss #3!" give a single one, as
    // do two spaces. Accented letters are replaced too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"i_012_Boss #3!", "i_012_Boss_3_"},
        {"i_004_Level 05", "i_004_Level_05"},
        {"plain", "plain"},
        {"  ", "_"},
        {"", ""},
        {"Lévél", "L_v_l"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(AbstractProgressionHandler::GetSafeLevelName(in), out) << in;
}

TEST(LevelWrapperTest, EntriesKnowTheirNamesAndKinds)
{
    // The extension is dropped from the path, and the last part of the path becomes the scene
    // name.
    LevelWrapper scene("Scenes/Levels/Level 05.json");
    EXPECT_EQ(scene.sceneName, "Level 05");
    EXPECT_EQ(scene.scenePath, "Scenes/Levels/Level 05");
    EXPECT_TRUE(scene.IsSceneLevel());
    EXPECT_TRUE(scene.isConstructed);
    EXPECT_EQ(scene.LevelName(), "Level 05");

    auto generated = std::make_shared<LibraryOrlix::LevelManagement::Model::AbstractGeneratedLevel>();
    generated->SetName("Arena");
    // The entry takes its name from the generated level, but the scene to load is the one passed
    // beside it.
    LevelWrapper made(generated, "Generated");
    EXPECT_TRUE(made.IsGeneratedLevel());
    EXPECT_EQ(made.LevelName(), "Arena");
    EXPECT_EQ(made.SceneToLoad(), "Generated");
}

TEST(LevelManagementSettingsTest, RegeneratingKeepsFlagsAndSortsNaturally)
{
    LevelManagementSettings settings;
    settings.RegenerateOrderedLevels({"Scenes/Levels/Level 1", "Scenes/Levels/Level 2"});
    // Switched off between the two calls, so the second one has an old flag to carry over. Level
    // 10 is new there and starts enabled.
    settings.orderedLevels[1].enabledOnSecondPlaythrough = false;
    settings.RegenerateOrderedLevels(
        {"Scenes/Levels/Level 10", "Scenes/Levels/Level 2", "Scenes/Levels/Level 1"});
    std::vector<std::string> names;
    for (const LevelWrapper& entry : settings.OrderedLevels())
        names.push_back(entry.LevelName());
    EXPECT_EQ(names, (std::vector<std::string>{"Level 1", "Level 2", "Level 10"}));
    EXPECT_FALSE(settings.orderedLevels[1].enabledOnSecondPlaythrough) << "the flag of Level 2 survived";
    EXPECT_TRUE(settings.orderedLevels[2].enabledOnSecondPlaythrough);

    // With sorting off the given order stands, so Level 10 stays ahead of Level 2.
    settings.useAlphanumericOrdering = false;
    settings.RegenerateOrderedLevels({"Scenes/Levels/Level 10", "Scenes/Levels/Level 2"});
    EXPECT_EQ(settings.orderedLevels[0].LevelName(), "Level 10") << "authored order kept";
}

TEST(LevelManagementSettingsTest, SettingTheOverrideSetsItsFlag)
{
    LevelManagementSettings settings;
    EXPECT_FALSE(settings.isOverrideLoadLevelSet);
    settings.SetOverrideLoadLevel(LevelWrapper("Scenes/Levels/Level 3"));
    EXPECT_TRUE(settings.isOverrideLoadLevelSet);
    settings.ClearOverrideLoadLevel();
    EXPECT_FALSE(settings.isOverrideLoadLevelSet);
}

} // namespace
