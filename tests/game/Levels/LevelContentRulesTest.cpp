/*
 * Gives the asset validator player templates and tiny level scenes that lack something, and checks
 * that the error names the file and the fault. Each test writes its JSON into a temporary asset
 * folder that links to the shipped assets, then validates one file of it. The order of writing
 * matters: the player template must exist before a scene that instances it is checked, and it
 * passes only with the movement settings in place. Shipped content goes through unchanged as the
 * counterpart.
 */
#include "engine/content/AssetValidator.h"
#include "engine/scene/LayerTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A throwaway asset folder: the shipped rig, clips and the templates the
// player refers to (linked), plus the hostile files each case writes.
class HostileAssets
{
public:
    HostileAssets()
    {
        std::string pattern = (fs::temp_directory_path() / "vl-level-rules-XXXXXX").string();
        // The X's are replaced in place by a unique ending, so each fixture works in a folder of
        // its own.
        root = ::mkdtemp(pattern.data());
        const fs::path shipped = VL_SOURCE_DIR "/assets";
        for (const char* folder : {"Characters", "Animation", "Meshes", "Materials"})
            fs::create_directory_symlink(shipped / folder, root / folder);
        // Real folders, unlike the links above, because the cases write their own player and
        // settings into them.
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "Settings");
        // Every shipped template but the player's, which the cases write:
        // the player refers to others (its dead body, its shield bubble...).
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Templates"))
            if (entry.path().filename() != "Player.json")
                fs::create_symlink(entry.path(), root / "Templates" / entry.path().filename());
    }
    ~HostileAssets()
    {
        std::error_code ignored;
        // Removes the links without following them, so the shipped files stay, and ignores failure
        // instead of throwing from a destructor.
        fs::remove_all(root, ignored);
    }

    // Takes a resource name without its extension and reads the shipped file, never the temporary
    // copy, so a case starts from unbroken content whatever was written before it.
    static nlohmann::json Shipped(const std::string& resource)
    {
        std::ifstream in(fs::path(VL_SOURCE_DIR "/assets") / (resource + ".json"));
        return nlohmann::json::parse(in);
    }
    // Creates missing parent folders and replaces an earlier file of the same name, then returns
    // the path for Validate. Do not pass the name of something that is linked: the stream would
    // follow the link and overwrite the shipped file.
    fs::path Write(const std::string& resource, const nlohmann::json& content) const
    {
        const fs::path file = root / (resource + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content.dump(1);
        return file;
    }
    // Puts the real settings in place, also over a wrong file written under that name earlier.
    void ShipMovementSettings() const
    {
        Write("Settings/Joystick Player Settings Installer",
              Shipped("Settings/Joystick Player Settings Installer"));
    }

    // Checks the one given file against the temporary folder as the asset root, so the resources
    // it names are looked up there.
    std::vector<std::string> Validate(const fs::path& file) const
    {
        std::vector<std::string> texts;
        for (const Engine::LoadError& error :
             Engine::AssetValidator::Validate(root.string(), {file.string()}))
            texts.push_back(error.Text());
        return texts;
    }

    fs::path root;
};

// Returns a reference into the template, so edits through it take effect, and throws when the type
// is absent, so that a case cannot pass over a piece that is no longer there.
nlohmann::json& ComponentOfType(nlohmann::json& object, const std::string& type)
{
    for (nlohmann::json& component : object["components"])
        if (component["type"] == type)
            return component;
    throw std::runtime_error("no " + type);
}

class LevelContentRulesTest : public testing::Test
{
protected:
    // Loads the layer names into the project-wide table before any template or scene is validated.
    LevelContentRulesTest()
    {
        std::string error;
        EXPECT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
    }
    HostileAssets assets;
};

// Each case breaks one piece of a copy of the shipped player template; the
// validator must name the file and the piece.
TEST_F(LevelContentRulesTest, APlayerTemplateMissingAPieceIsNamedWithItsFile)
{
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json& root, const HostileAssets& assets)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"no ground probe node",
         [](nlohmann::json& root, const HostileAssets&)
         {
             // The field goes together with the node it refers to. Removing the node alone would
             // leave a reference to nothing, which is a different fault from the one under test.
             ComponentOfType(root, "HumanPlayerController")["fields"].erase("groundedPosition");
             auto& children = root["children"];
             children.erase(std::remove_if(children.begin(), children.end(),
                                           [](const nlohmann::json& c) { return c["id"] == "grounded"; }),
                            children.end());
         },
         "has no groundedPosition node"},
        {"no reach probes",
         [](nlohmann::json& root, const HostileAssets&)
         {
             // The field stays but lists nothing, so the template is well formed and the rule
             // about its content has to catch it.
             ComponentOfType(root, "HumanPlayerController")["fields"]["meleeOverlapSphereControllers"] =
                 nlohmann::json::array();
         },
         "meleeOverlapSphereControllers"},
        {"no body",
         [](nlohmann::json& root, const HostileAssets&)
         {
             auto& components = root["components"];
             components.erase(std::remove_if(components.begin(), components.end(),
                                             [](const nlohmann::json& c)
                                             { return c["type"] == "Rigidbody"; }),
                              components.end());
         },
         "has no Rigidbody"},
        {"an animator without a parameter the code sets",
         [](nlohmann::json& root, const HostileAssets& assets)
         {
             // The animator controller is a file of its own, so this case edits a copy of it and
             // points the player's Animator at that copy. The shipped one is reached through a
             // linked folder and must not be written to.
             nlohmann::json controller = HostileAssets::Shipped("Animation/Player/Player");
             auto& parameters = controller["parameters"];
             parameters.erase(std::remove_if(parameters.begin(), parameters.end(),
                                             [](const nlohmann::json& p) { return p["name"] == "cheer4"; }),
                              parameters.end());
             // Transitions on the removed trigger would not load at all.
             std::function<void(nlohmann::json&)> scrub = [&](nlohmann::json& node)
             {
                 // Walks the whole tree. An object that has transitions first loses those that
                 // mention the trigger, then what is left is searched in turn. The std::function
                 // lets the lambda call itself.
                 if (node.is_object())
                 {
                     if (node.contains("transitions"))
                     {
                         auto& list = node["transitions"];
                         // A transition is matched by its dumped text, wherever in it the name
                         // stands. The quotes in the search keep a longer name such as cheer40
                         // from matching.
                         list.erase(
                             std::remove_if(list.begin(), list.end(),
                                            [](const nlohmann::json& t)
                                            { return t.dump().find("\"cheer4\"") != std::string::npos; }),
                             list.end());
                     }
                     for (auto& [key, value] : node.items())
                         scrub(value);
                 }
                 else if (node.is_array())
                     for (auto& value : node)
                         scrub(value);
             };
             scrub(controller);
             // Write creates the Hostile folder. The new file has to exist before the player that
             // refers to it is validated.
             assets.Write("Hostile/ThinAnimator", controller);
             ComponentOfType(root, "Animator")["fields"]["controller"] = "Hostile/ThinAnimator";
         },
         "\"Hostile/ThinAnimator\" without the parameter \"cheer4\""},
    };
    // Without these settings the player would draw an error of its own in each case, so they are
    // in place first.
    assets.ShipMovementSettings();
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so only one piece is missing at a time.
        nlohmann::json player = HostileAssets::Shipped("Templates/Player");
        c.breakIt(player["root"], assets);
        const fs::path file = assets.Write("Templates/Player", player);
        const std::vector<std::string> errors = assets.Validate(file);
        ASSERT_FALSE(errors.empty()) << c.name;
        bool named = false;
        // One text has to carry both the fault and the file; further errors beside it are allowed.
        for (const std::string& text : errors)
            named = named || (text.find(c.expected) != std::string::npos &&
                              text.find("Templates/Player.json") != std::string::npos);
        EXPECT_TRUE(named) << c.name << ": " << errors.front();
    }
}

TEST_F(LevelContentRulesTest, TheShippedPlayerPassesAndLosesItsMovementSettingsLoudly)
{
    const fs::path file = assets.Write("Templates/Player", HostileAssets::Shipped("Templates/Player"));
    const std::vector<std::string> without = assets.Validate(file);
    // Exactly one, so the missing settings are the only thing wrong with the shipped player. The
    // message tests for an empty list because front() must not be called on one.
    ASSERT_EQ(without.size(), 1u) << (without.empty() ? "" : without.front());
    EXPECT_NE(
        without.front().find("movement settings \"Settings/Joystick Player Settings Installer\" cannot be "
                             "loaded"),
        std::string::npos)
        << without.front();
    // An asset of the wrong kind under the name is no better than none.
    assets.Write(
        "Settings/Joystick Player Settings Installer",
        {{"kind", "installer"}, {"type", "StandaloneLevelInstaller"}, {"fields", nlohmann::json::object()}});
    // The file now exists but holds another type of installer, so finding the name alone must not
    // satisfy the validator.
    EXPECT_EQ(assets.Validate(file).size(), 1u);
    // Replaces the wrong installer; the same player file, untouched since the start, must now
    // pass.
    assets.ShipMovementSettings();
    const std::vector<std::string> with = assets.Validate(file);
    EXPECT_TRUE(with.empty()) << with.front();
}

TEST_F(LevelContentRulesTest, ALevelStartsExactlyOnePlayerAndOtherScenesMayBorrowALevelRoot)
{
    assets.ShipMovementSettings();
    // Builds a scene with a single level root and the given number of player instances, named
    // Player 0, Player 1 and so on. For 0 the list of children is present but empty.
    auto levelWith = [](int players)
    {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < players; ++i)
            children.push_back({{"instance", "Templates/Player"}, {"name", "Player " + std::to_string(i)}});
        return nlohmann::json{{"kind", "scene"},
                              {"objects",
                               {{{"name", "Tiny Level"},
                                 {"components", {{{"type", "PlaceholderLevel"}}}},
                                 {"children", children}}}}};
    };
    // The scenes instance this template, so it is written before the first of them is validated.
    // It is the unbroken player, so the number of players is all that can be wrong.
    assets.Write("Templates/Player", HostileAssets::Shipped("Templates/Player"));
    struct Case
    {
        int players;
        const char* expected;
    };
    // A null expectation marks the count that must pass, one player. It is handled first in the
    // loop, because find cannot take a null text.
    for (const Case c : {Case{0, "the level \"Tiny Level\" has no player start"},
                         Case{2, "the level \"Tiny Level\" has 2 players"}, Case{1, nullptr}})
    {
        // Each count overwrites the same file, so the scenes do not pile up in the folder.
        const fs::path file = assets.Write("Scenes/Levels/Tiny", levelWith(c.players));
        const std::vector<std::string> errors = assets.Validate(file);
        if (c.expected == nullptr)
        {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // An assertion, because the checks below call front() and need an error to be there.
        ASSERT_EQ(errors.size(), 1u) << c.players;
        // The same content that has just failed must pass in another folder, so the rule hangs on
        // where the scene lies.
        EXPECT_TRUE(assets.Validate(assets.Write("Scenes/Showcase", levelWith(c.players))).empty())
            << "outside the levels folder a level root needs no player";
        EXPECT_NE(errors.front().find("Scenes/Levels/Tiny.json"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
    }
}

} // namespace
