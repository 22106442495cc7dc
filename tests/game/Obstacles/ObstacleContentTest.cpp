/*
 * Checks that the asset validator accepts the shipped obstacles and names the file, object and
 * rule of broken ones. Each test builds a temporary assets root, reads shipped JSON with Shipped,
 * breaks one thing in memory, saves it with Write and compares the text Validate returns.
 * Templates that refer to controllers or clips in the Broken folder need those files written
 * first. Nothing shipped is edited, because changes are made to parsed copies and written to real
 * folders in the temporary root.
 */
#include "engine/content/AssetValidator.h"
#include "engine/scene/LayerTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// An assets folder of its own per test: the shipped meshes, materials,
// animations and project files linked in, and the broken content written
// beside them.
class ObstacleContentTest : public testing::Test
{
protected:
    ObstacleContentTest()
    {
        std::string error;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        // The process id and the test's name keep tests running side by side out of each other's
        // folders.
        root = fs::temp_directory_path() / ("vl-obstacle-content-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left, as creating a link
        // over an existing one would throw.
        fs::remove_all(root);
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "Broken");
        // These four are links into the real assets, so Write must not be given a path under them.
        // Templates and Broken are plain folders of the test's own.
        for (const char* shared : {"Animation", "Meshes", "Materials", "Project"})
            fs::create_directory_symlink(fs::path(VL_SOURCE_DIR "/assets") / shared, root / shared);
    }
    // remove_all deletes the links themselves and does not follow them, so the shipped assets
    // stay.
    ~ObstacleContentTest() override { fs::remove_all(root); }

    // Each call parses the file again, so a case may change its copy without affecting another. A
    // missing or malformed file throws and fails the test.
    static json Shipped(const std::string& resource)
    {
        std::ifstream file(std::string(VL_SOURCE_DIR "/assets/") + resource + ".json");
        return json::parse(file);
    }
    void Write(const std::string& resource, const json& content)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the validator opens it. The folder must already exist, since a stream does not create
        // one.
        std::ofstream(root / (resource + ".json")) << content.dump(1);
    }
    // The validator's report of one file, as one text.
    std::string Validate(const std::string& resource)
    {
        std::string report;
        // One file is judged, but against the whole temporary root, where its references to
        // meshes, clips and controllers are found. An empty report means it passed.
        for (const Engine::LoadError& error :
             Engine::AssetValidator::Validate(root.string(), {(root / (resource + ".json")).string()}))
            report += error.Text() + "\n";
        return report;
    }
    // Returns a reference into the caller's JSON, so an assignment through it edits the template
    // itself. If nothing matches, it records a failure and returns the object, which keeps the
    // reference valid.
    static json& ComponentOf(json& object, const std::string& type)
    {
        for (json& component : object["components"])
            if (component["type"] == type)
                return component;
        ADD_FAILURE() << "no " << type;
        return object;
    }
    // Looks at direct children only, with the same fallback as ComponentOf.
    static json& Child(json& object, const std::string& name)
    {
        for (json& child : object["children"])
            if (child["name"] == name)
                return child;
        ADD_FAILURE() << "no child " << name;
        return object;
    }

    fs::path root;
};

// A vault's controller that lacks the trigger, and one whose path clip
// raises no OnFinish().
json Controller(const char* trigger, const char* passClip)
{
    // The Vault state is left without a clip here and gets passClip below, as the second entry of
    // the states.
    json controller = json::parse(R"({"kind": "animatorController", "name": "Broken Vault",
        "states": [{"name": "Idle", "clip": "Animation/Obstacles/VaultIdle"}, {"name": "Vault"}],
        "defaultState": "Idle"})");
    // Braced name and value pairs become one object, and json::array keeps the list around it an
    // array even with a single entry.
    controller["parameters"] = json::array({{{"name", trigger}, {"type", "trigger"}}});
    controller["states"][1]["clip"] = passClip;
    // The condition uses the same trigger name as the parameter, so the controller agrees with
    // itself and breaks just the rule the caller aims at.
    controller["transitions"] = json::array(
        {{{"from", "Any State"}, {"to", "Vault"}, {"conditions", json::array({{{"parameter", trigger}}})}},
         {{"from", "Vault"}, {"to", "Idle"}, {"exitTime", 1.0}}});
    return controller;
}

TEST_F(ObstacleContentTest, TheShippedObstaclesPass)
{
    for (const char* resource : {"Templates/Obstacles/Vault Wall", "Templates/Obstacles/Slide Bar Wide",
                                 "Templates/Obstacles/Swing Bar", "Templates/Obstacles/Zipline Long",
                                 "Templates/Obstacles/Ledge", "Templates/Obstacles/Ladder"})
    {
        // The same file is overwritten for each obstacle, so the message carries the resource's
        // name.
        Write("Templates/Shipped", Shipped(resource));
        EXPECT_EQ(Validate("Templates/Shipped"), "") << resource;
    }
}

// Each broken obstacle is named with its file, its object and the rule it
// breaks.
TEST_F(ObstacleContentTest, BrokenObstaclesAreNamedWithTheirFileObjectAndRule)
{
    // The clip is sound and the trigger is not the expected one, so this controller fails on the
    // trigger rule.
    Write("Broken/NoTrigger", Controller("jump", "Animation/Obstacles/VaultPass"));
    json silentClip = Shipped("Animation/Obstacles/VaultPass");
    // Without its events the clip still plays but announces no end; the controllers below keep the
    // right trigger, so the missing finish is the one fault left.
    silentClip.erase("events");
    Write("Broken/SilentPass", silentClip);
    Write("Broken/Silent", Controller("vault", "Broken/SilentPass"));
    Write("Broken/SilentClimb", Controller("climb", "Broken/SilentPass"));

    // The name doubles as the file name and must turn up in the report. The content is built
    // inside the loop, so a failure while building it carries the case's trace.
    struct Case
    {
        const char* name;
        const char* object;
        const char* rule;
        std::function<json()> content;
    };
    const Case cases[] = {
        {"VaultWithoutPoint", "Vault Wall", "has no Point",
         []
         {
             json t = Shipped("Templates/Obstacles/Vault Wall");
             ComponentOf(t["root"], "VaultController")["fields"].erase("Point");
             return t;
         }},
        {"VaultWithoutTrigger", "Vault Wall", "has no trigger \"vault\"",
         []
         {
             json t = Shipped("Templates/Obstacles/Vault Wall");
             ComponentOf(t["root"], "Animator")["fields"]["controller"] = "Broken/NoTrigger";
             return t;
         }},
        {"VaultWithoutFinish", "Vault Wall", "raises no OnFinish() event",
         []
         {
             json t = Shipped("Templates/Obstacles/Vault Wall");
             ComponentOf(t["root"], "Animator")["fields"]["controller"] = "Broken/Silent";
             return t;
         }},
        {"LedgeWithoutClimbFinish", "Ledge", "raises no OnFinish() event",
         []
         {
             json t = Shipped("Templates/Obstacles/Ledge");
             // The ledge keeps its Animator on the Rig child, unlike the vault, which has it on
             // the root.
             ComponentOf(Child(t["root"], "Rig"), "Animator")["fields"]["controller"] = "Broken/SilentClimb";
             return t;
         }},
        {"LedgeTurned", "Ledge", "is not along world x",
         []
         {
             json t = Shipped("Templates/Obstacles/Ledge");
             t["root"]["rotation"] = json::array({0, 30, 0});
             return t;
         }},
        {"LadderIntoTheSky", "Ladder", "its top does not lead out of its trigger",
         []
         {
             json t = Shipped("Templates/Obstacles/Ladder");
             // With size 6 and centre 3 the box spans 3 - 3 = 0 to 3 + 3 = 6 in height, so the
             // trigger reaches past the ladder's top.
             ComponentOf(t["root"], "BoxCollider")["fields"]["size"] = json::array({1.2, 6.0, 0.8});
             ComponentOf(t["root"], "BoxCollider")["fields"]["center"] = json::array({0, 3.0, -0.4});
             return t;
         }},
        {"ZiplineWithoutCable", "Zipline", "has no cable",
         []
         {
             json t = Shipped("Templates/Obstacles/Zipline");
             ComponentOf(Child(t["root"], "Cable"), "SplinePath")["fields"]["points"] = json::array();
             return t;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string resource = std::string("Templates/") + c.name;
        Write(resource, c.content());
        const std::string report = Validate(resource);
        EXPECT_NE(report.find(c.name + std::string(".json")), std::string::npos) << report;
        // The quotes make this match the object's name rather than the file name, as
        // LedgeTurned.json also contains Ledge.
        EXPECT_NE(report.find(std::string("\"") + c.object + "\""), std::string::npos) << report;
        EXPECT_NE(report.find(c.rule), std::string::npos) << report;
    }
}

// A ledge in a level scene is judged by where the scene puts it.
TEST_F(ObstacleContentTest, ALedgePlacedAskewInASceneIsNamed)
{
    // The fixture makes Templates but not this subfolder, and Write would fail silently without
    // it.
    fs::create_directories(root / "Templates/Obstacles");
    Write("Templates/Obstacles/Ledge", Shipped("Templates/Obstacles/Ledge"));
    // Half a turn leaves a ledge along world x, merely reversed, so it must pass; 45 degrees does
    // not. Both use the same sound template, so only the placement differs.
    json scene = json::parse(R"({"kind": "scene", "objects": [
        {"instance": "Templates/Obstacles/Ledge", "name": "Straight Ledge", "rotation": [0, 180, 0]},
        {"instance": "Templates/Obstacles/Ledge", "name": "Askew Ledge", "position": [10, 0, 0], "rotation": [0, 45, 0]}]})");
    Write("Broken/Level", scene);
    const std::string report = Validate("Broken/Level");
    EXPECT_NE(report.find("\"Askew Ledge\": EdgeHangController: is not along world x"), std::string::npos)
        << report;
    // Proves that the check reads each instance's own rotation instead of condemning the template
    // for both.
    EXPECT_EQ(report.find("Straight Ledge"), std::string::npos) << report;
}

} // namespace
