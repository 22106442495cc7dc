/*
 * Checks how the list of scenes a project starts from is read and used. Each test writes a
 * BuildList.json into a small project folder on disk and loads it through Resources. A good list
 * goes on to a SceneManager, which finds scenes by index, name or path and boots scene zero; a bad
 * one must fail with an error and leave the caller's list alone.
 */
#include "engine/scenes/BuildList.h"
#include "engine/app/Runtime.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

class BuildListTest : public ::testing::Test
{
protected:
    BuildListTest()
    {
        std::filesystem::create_directories(root / "Project");
        std::filesystem::create_directories(root / "Scenes" / "Levels");
        // The stream is a temporary, so the file is closed and complete at the end of the
        // statement.
        std::ofstream(root / "Scenes" / "Boot.json")
            << R"({"kind": "scene", "objects": [{"name": "Booted"}]})";
        std::ofstream(root / "Scenes" / "Levels" / "Level 01.json") << R"({"kind": "scene"})";
        std::ofstream(root / "Scenes" /
                      "Other"
                      ".json")
            << R"({"kind": "scene"})";
        // Valid JSON of another kind, used below to show that a list may name only scenes.
        std::ofstream(root / "Scenes" / "Prop.json") << R"({"kind": "template", "root": {}})";
    }
    ~BuildListTest() override { std::filesystem::remove_all(root); }

    // Replaces the whole file, so a test can call it once per case.
    void Write(const std::string& text) { std::ofstream(root / "Project" / "BuildList.json") << text; }

    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vaultline-build-list-" + std::to_string(::getpid()));
    Engine::Runtime runtime;
};

TEST_F(BuildListTest, BootsSceneZeroAndFindsScenesByNameOrPath)
{
    Write(R"({"scenes": ["Scenes/Boot", "Scenes/Levels/Level 01"]})");
    Engine::Resources resources(runtime.GetWorld(), root.string());
    std::vector<std::string> list;
    Engine::LoadErrors errors;
    ASSERT_TRUE(Engine::BuildList::Load(resources, list, errors)) << errors.front().Text();
    EXPECT_EQ(list, (std::vector<std::string>{"Scenes/Boot", "Scenes/Levels/Level 01"}));

    Engine::SceneManager scenes(runtime.GetWorld(), resources);
    runtime.SetScenes(&scenes);
    scenes.SetBuildList(list);
    EXPECT_EQ(scenes.BuildIndexOf("Level 01"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("Scenes/Levels/Level 01"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("Other"), -1) << "a scene file outside the list is not in it";

    auto boot = scenes.LoadScene(0, Engine::ELoadMode::Additive);
    // The load is finished by running frames. The limit of 5 turns a load that never completes
    // into a failed check instead of a hang.
    for (int i = 0; i < 5 && !boot->IsDone(); ++i)
        runtime.RunFrame(0.0f);
    ASSERT_TRUE(boot->IsDone() && !boot->Failed());
    EXPECT_EQ(boot->Name(), "Boot");
    ASSERT_EQ(scenes.RootsOf(boot->Scene()).size(), 1u);
    EXPECT_EQ(scenes.RootsOf(boot->Scene())[0]->Name(), "Booted");
    // The runtime belongs to the fixture and outlives the local SceneManager, so it must let go of
    // the pointer first.
    runtime.SetScenes(nullptr);
}

TEST_F(BuildListTest, RefusesListsThatWouldBootTheWrongThing)
{
    const struct
    {
        const char* text;
        // A fragment looked for in the first error's message.
        const char* error;
    } cases[] = {
        {R"(["Scenes/Boot"])", "a build list is"},
        {R"({"scenes": "Scenes/Boot"})", "a build list is"},
        {R"({"scenes": ["Scenes/Boot"], "extra": 1})", "a build list is"},
        {R"({"scenes": [3]})", "resource path"},
        {R"({"scenes": ["../Scenes/Boot"]})", "resource path"},
        {R"({"scenes": ["/etc/passwd"]})", "resource path"},
        {R"({"scenes": ["Scenes/Missing"]})", "is not a scene file"},
        {R"({"scenes": ["Scenes/Prop"]})", "is not a scene file"},
        {R"({"scenes": ["Scenes/Boot", "Scenes/Levels/../Boot"]})", "resource path"},
        {R"({"scenes": ["Scenes/Boot", "Scenes/Levels/Level 01", "Scenes/./Boot"]})", "used twice"},
    };
    // ".." is refused as a path, while "Scenes/./Boot" gets as far as being recognised as a repeat
    // of "Scenes/Boot".
    for (const auto& c : cases)
    {
        Write(c.text);
        Engine::Resources resources(runtime.GetWorld(), root.string());
        // A marker value: a failed load must not clear or partly fill the caller's list.
        std::vector<std::string> list{"untouched"};
        Engine::LoadErrors errors;
        EXPECT_FALSE(Engine::BuildList::Load(resources, list, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << c.text << ": " << errors[0].message;
        EXPECT_EQ(list, std::vector<std::string>{"untouched"}) << c.text;
    }
}

} // namespace
