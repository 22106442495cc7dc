/*
 * Proves that the asset validator enforces the rules for level scenes, by breaking them one at a
 * time. A shipped level is parsed to JSON, a case edits it in memory, LevelCopies writes it as a
 * scene file beside links to the shipped assets, and the validator's texts are searched for the
 * rule, the object and the level. Unbroken levels go the same way and must give no error, which
 * shows that the complaints come from the edits. The layer table is loaded first, since scenes
 * refer to layers by name.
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

// The shipped assets (linked) with one level scene of the case's own beside
// them: a copy of a shipped level with one rule broken.
class LevelCopies
{
public:
    LevelCopies()
    {
        // mkdtemp overwrites the X's in place with a unique ending, hence the modifiable string.
        // Runs side by side therefore get folders of their own.
        std::string pattern = (fs::temp_directory_path() / "vl-level-checklist-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const fs::path shipped = VL_SOURCE_DIR "/assets";
        // Links avoid copying the assets. Scenes is left out and made as a real folder below:
        // through a link, Validate would write its broken level over the shipped one.
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Scenes")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directories(root / "Scenes" / "Levels");
    }
    ~LevelCopies()
    {
        std::error_code ignored;
        // remove_all deletes the links themselves and does not follow them, so the shipped assets
        // stay. The error_code form reports failure without throwing, which a destructor must not
        // do.
        fs::remove_all(root, ignored);
    }

    // Parses the file anew on each call, so the edits of one case cannot leak into the next.
    static nlohmann::json Shipped(const std::string& level)
    {
        std::ifstream in(fs::path(VL_SOURCE_DIR "/assets/Scenes/Levels") / (level + ".json"));
        return nlohmann::json::parse(in);
    }

    std::vector<std::string> Validate(const nlohmann::json& scene) const
    {
        // The file name is the same for every scene, even when the content is that of Level 01,
        // and each call replaces the scene before it.
        const fs::path file = root / "Scenes" / "Levels" / "Level 06.json";
        // The temporary stream closes at the end of this statement, so the scene is on disk before
        // the validator reads it.
        std::ofstream(file) << scene.dump(1);
        std::vector<std::string> texts;
        for (const Engine::LoadError& error :
             Engine::AssetValidator::Validate(root.string(), {file.string()}))
            texts.push_back(error.Text());
        return texts;
    }

    fs::path root;
};

// Returns a reference into the scene, so an edit through it changes the scene itself. Only direct
// children are searched and the first match wins. A missing name throws, so a case built on an
// object that was renamed fails with its name instead of quietly breaking nothing.
nlohmann::json& Child(nlohmann::json& object, const std::string& name)
{
    for (nlohmann::json& child : object["children"])
        if (child["name"] == name)
            return child;
    throw std::runtime_error("no child " + name);
}

// remove_if moves the children to keep to the front and erase drops the rest. A name that matches
// nothing passes silently here; the case then fails because the validator finds no error.
void Remove(nlohmann::json& object, const std::string& name)
{
    auto& children = object["children"];
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const nlohmann::json& c) { return c["name"] == name; }),
                   children.end());
}

// Looks at the object's own components only; those of nested objects are reached by going through
// Child first.
nlohmann::json& Component(nlohmann::json& object, const std::string& type)
{
    for (nlohmann::json& component : object["components"])
        if (component["type"] == type)
            return component;
    throw std::runtime_error("no " + type);
}

class LevelChecklistTest : public testing::Test
{
protected:
    // Fills the project-wide layer table that the validator consults, so it has to run before any
    // scene is checked.
    LevelChecklistTest()
    {
        std::string error;
        EXPECT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
    }
    LevelCopies copies;
};

TEST_F(LevelChecklistTest, EachBrokenRuleIsNamedWithTheLevelAndTheObject)
{
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json& root)> breakIt;
        const char* object;
        const char* expected;
    };
    // Each case edits the level's root object and names the object to be blamed and a part of the
    // message. Rules about the level as a whole, such as a missing kill zone, blame \"Level 06\"
    // itself.
    const Case cases[] = {
        {"a chest off the centre line",
         [](nlohmann::json& root) { Child(root, "Finish")["position"][0] = 2.5; }, "\"Finish\"",
         "off the level's centre x"},
        {"points no run can score",
         [](nlohmann::json& root)
         { Component(root, "LevelController")["fields"]["maximumAttainablePoints"] = 5; },
         "\"Level 06\"", "a perfect run scores 1"},
        {"no kill zone", [](nlohmann::json& root) { Remove(root, "Kill Zone"); }, "\"Level 06\"",
         "needs a kill zone"},
        {"a kill zone above the lowest deck",
         [](nlohmann::json& root) { Child(root, "Kill Zone")["position"][1] = 2.0; }, "\"Level 06\"",
         "needs a kill zone"},
        {"no bounds", [](nlohmann::json& root) { Remove(root, "Level Bounds"); }, "\"Level 06\"",
         "no LevelBounds"},
        {"a raised root",
         [](nlohmann::json& root) {
             root["position"] = {0, 1, 0};
         },
         "\"Level 06\"", "y = 0"},
        {"a deck off the ground layer",
         [](nlohmann::json& root) { Child(Child(root, "Geometry"), "Start")["layer"] = "Default"; },
         "\"Start\"", "on the layer \"Ground\""},
        {"a camera in the level",
         [](nlohmann::json& root) {
             // Read the braces from the inside: a name with its value, then an object, then a
             // list, so that components holds one camera.
             root["children"].push_back({{"name", "Stray Camera"}, {"components", {{{"type", "Camera"}}}}});
         },
         "\"Stray Camera\"", "holds no camera"},
        {"batched geometry",
         [](nlohmann::json& root) {
             Component(Child(Child(root, "Geometry"), "Terrace"), "MeshRenderer")["fields"]["isStatic"] =
                 true;
         },
         "\"Terrace\"", "static batching"},
        {"a finish that cannot be entered",
         [](nlohmann::json& root)
         {
             // The collider is changed through the scene's overrides, not in the object's own
             // components. The assignment replaces any overrides already there.
             Child(root, "Finish")["overrides"] = {
                 {{"component", "SphereCollider"}, {"fields", {{"isTrigger", false}}}}};
         },
         "\"Finish\"", "sphere trigger"},
    };
    for (const Case& c : cases)
    {
        nlohmann::json scene = LevelCopies::Shipped("Level 06");
        c.breakIt(scene["objects"][0]);
        const std::vector<std::string> errors = copies.Validate(scene);
        ASSERT_FALSE(errors.empty()) << c.name;
        bool named = false;
        // Rule, object and level must stand in the same text. Further errors are allowed, since
        // one edit may upset more than one rule.
        for (const std::string& text : errors)
            named = named ||
                    (text.find(c.expected) != std::string::npos && text.find(c.object) != std::string::npos &&
                     text.find("level \"Level 06\"") != std::string::npos);
        EXPECT_TRUE(named) << c.name << ": " << errors.front();
    }
}

TEST_F(LevelChecklistTest, ShippedLevelsPassAndASecondRootIsCounted)
{
    for (const char* level : {"Level 01", "Level 06", "Level 11", "Level 15", "Level 20"})
    {
        const std::vector<std::string> errors = copies.Validate(LevelCopies::Shipped(level));
        // front() is evaluated only when the expectation fails, which is when there is an error to
        // show.
        EXPECT_TRUE(errors.empty()) << level << ": " << errors.front();
    }
    nlohmann::json scene = LevelCopies::Shipped("Level 06");
    // A copy, not a reference: push_back may move the array's elements and would leave a reference
    // dangling.
    nlohmann::json second = scene["objects"][0];
    second["id"] = "second";
    second["name"] = "Second Root";
    scene["objects"].push_back(second);
    bool counted = false;
    // Only the count of roots is looked for; a doubled level may draw other errors too.
    for (const std::string& text : copies.Validate(scene))
        counted = counted || text.find("2 level roots") != std::string::npos;
    EXPECT_TRUE(counted);
}

} // namespace
