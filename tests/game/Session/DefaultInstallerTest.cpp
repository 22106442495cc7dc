/*
 * Checks how the game's Settings record gets into a container and where the next level is placed.
 * The installer tests load the layer table, then build a world, and from it the resources over an
 * asset folder and the container; InstallAsset binds what it read, or the defaults, while a log
 * capture made beforehand collects its messages. The placement test needs none of this: it passes
 * a table of vectors to a static function and compares the results exactly.
 */
#include "game/Session/DefaultInstaller.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Session/GameController.h"
#include "game/Session/Settings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using DefaultNamespace::DefaultInstaller;
using DefaultNamespace::Settings;

// A settings asset that is broken or missing still lets the game start:
// the file is named in a message and the record's defaults are bound.
TEST(DefaultInstallerTest, ABrokenOrMissingSettingsAssetIsNamedAndTheDefaultsAreBound)
{
    std::string layerError;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", layerError))
        << layerError;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vaultline-installer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Settings");
    struct Case
    {
        const char* name;
        const char* contents; // null: no file at all
    };
    const Case cases[] = {
        {"cut short", R"({ "kind": "installer", "type": "SettingsInstaller", "fields": { "settings": {)"},
        {"wrong type", R"({ "kind": "installer", "type": "SettingsInstaller",
                            "fields": { "settings": { "playerSpeed": "fast" } } })"},
        {"missing", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the previous case's file has to go; otherwise the missing
        // case would read the wrong type text.
        std::filesystem::remove(root / "Settings" / "Settings.json");
        // The stream is a temporary that ends with the statement, so the text is flushed and the
        // file closed before InstallAsset opens it.
        if (c.contents)
            std::ofstream(root / "Settings" / "Settings.json") << c.contents;
        TestSupport::LogCapture log;
        Engine::World world;
        Engine::Resources resources(world, root.string());
        Engine::Container context(world, "Main Scene");
        DefaultInstaller::InstallAsset(context, &resources, "Settings/Settings", "SettingsInstaller");
        ASSERT_TRUE(context.CanResolve<std::shared_ptr<Settings>>());
        // Compared with a freshly made record, so a changed default needs no change here.
        EXPECT_FLOAT_EQ(context.Resolve<std::shared_ptr<Settings>>()->playerSpeed, Settings().playerSpeed);
        const auto errors = log.Texts(Engine::Log::ELevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Settings/Settings could not be read"), std::string::npos)
            << errors.back();
        EXPECT_NE(errors.back().find("starts with its defaults"), std::string::npos);
    }
    std::filesystem::remove_all(root);
}

TEST(DefaultInstallerTest, TheShippedSettingsAssetIsInstalledWithoutComplaint)
{
    std::string layerError;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", layerError))
        << layerError;
    TestSupport::LogCapture log;
    Engine::World world;
    Engine::Resources resources(world, VL_SOURCE_DIR "/assets");
    Engine::Container context(world, "Main Scene");
    DefaultInstaller::InstallAsset(context, &resources, "Settings/Settings", "SettingsInstaller");
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Error).empty());
    EXPECT_FLOAT_EQ(context.Resolve<std::shared_ptr<Settings>>()->playerSpeed, 5.5f) << "the asset's value";
}

} // namespace

namespace
{

using DefaultNamespace::GameController;

// The next level's bounds are centred on the player's ground point, pushed
// forward by half their depth, then moved by the level offset; a level that
// draws nothing is placed by its root.
TEST(NextLevelPlacementTest, BoundsCentreOnThePlayerPushedForwardByHalfTheirDepth)
{
    struct Case
    {
        const char* name;
        glm::vec3 player, root;
        bool hasBounds;
        glm::vec3 centre, extents, offset, expected;
    };
    // Sideways and in depth a row works out as player - (centre - root) + offset, plus extents.z
    // in depth. The first gives z = 30 - 10 + 12 + 8 = 40; the second gives x = 0 - 1 = -1 and z =
    // 30 - 15 + 12 = 27. Height is the offset's: the third row's player at 7 and root at 3 still
    // give 2. With nothing drawn the root stands in for the centre, so z = 20 + 8 = 28.
    const Case cases[] = {
        {"centred root", {2, 1.5f, 30}, {0, 0, 0}, true, {0, 1, 10}, {3, 1, 12}, {0, 0, 8}, {2, 0, 40}},
        {"bounds off the root", {0, 0, 30}, {0, 0, 0}, true, {1, 1, 15}, {3, 1, 12}, {0, 0, 0}, {-1, 0, 27}},
        {"height is the offset's alone",
         {0, 7, 0},
         {0, 3, 0},
         true,
         {0, 3, 0},
         {1, 1, 1},
         {0, 2, 0},
         {0, 2, 1}},
        {"nothing drawn", {4, 0, 20}, {1, 0, 1}, false, {}, {}, {0, 0, 8}, {4, 0, 28}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameController::NextLevelPosition(c.player, c.root, c.hasBounds ? &c.centre : nullptr,
                                                    c.extents, c.offset),
                  c.expected);
    }
}

} // namespace
