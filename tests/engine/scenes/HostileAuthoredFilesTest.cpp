// Authored files of the wrong shape must be refused with their file and JSON
// path by every reader; none may throw out of the reader, take memory
// quadratic in its nesting or stop a whole-tree validation at the first
// broken file.
#include "engine/scene/World.h"
#include "engine/scenes/AssetValidator.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A folder of asset files under the temp directory that lives as long as the object. Each test
// makes its own, so no test reads another's files.
class AssetTree
{
public:
    AssetTree()
    {
        std::string pattern = (fs::temp_directory_path() / "vaultline-assets-XXXXXX").string();
        // mkdtemp writes the name it chose over the six X's in place, so it needs a named, mutable
        // string and not a temporary.
        mRoot = ::mkdtemp(pattern.data());
    }
    ~AssetTree()
    {
        // With an error code, remove_all reports a filesystem error instead of throwing it out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    void Write(const std::string& resource, const std::string& text) const
    {
        // The resource name carries no extension: "Scenes/Deep" becomes Scenes/Deep.json below the
        // root.
        const fs::path file = mRoot / (resource + ".json");
        // An ofstream creates no folders, so the parent has to exist first; one that is already
        // there is no error.
        fs::create_directories(file.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a reader opens the file.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Root() const { return mRoot.string(); }

private:
    fs::path mRoot;
};

// Well-formed JSON whose only fault is its depth. Each level opens an object and an array, so
// Nested(5000) holds 2 + 2 * 5000 = 10002 containers inside one another.
std::string Nested(int depth)
{
    std::string text = R"({"kind": "scene", "objects": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// Nested just within the bound, with a wrong type at the bottom.
std::string DeepWithABadName(int depth)
{
    // The loops start at 1 because the object with the bad name is the last level itself. A depth
    // of 120 gives 2 + 2 * 119 + 1 = 241 nested containers, under the 256 of the "nested deeper"
    // message, so the wrong type is what gets reported.
    std::string text = R"({"kind": "scene", "objects": [)";
    for (int i = 1; i < depth; ++i)
        text += R"({"children": [)";
    text += R"({"name": 5})";
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// The path of the bad name in DeepWithABadName, so both need the same depth. Depth 1 gives
// $.objects[0].name and depth 3 gives $.objects[0].children[0].children[0].name.
std::string DeepPath(int depth)
{
    std::string path = "$.objects[0]";
    for (int i = 1; i < depth; ++i)
        path += ".children[0]";
    return path + ".name";
}

// One broken file and the error it must cause. The file name, path and message are looked for as
// substrings of a single error's text, so each can be just the telling part.
struct HostileCase
{
    const char* resource;
    std::string text;
    std::string path;    // the JSON path reported (in the error's path or its message)
    const char* message; // part of the message
};

// All cases are written into one tree, so one may lean on another: Scenes/ReachesABadTemplate is
// well formed itself and fails because it instances Templates/KindIsANumber, a case further down.
// Renaming a resource here can therefore change what another case tests.
std::vector<HostileCase> Cases()
{
    // The numbers are picked for where they fail. 1e999 is beyond a double, so parsing stops and
    // the error sits at the root "$". 1e300 is a valid double but above a float's maximum of about
    // 3.4e38, so it fails at its own field, as does 1e39 for the mass. 3e9 is above 2147483647,
    // the largest 32-bit int.
    return {
        {"Scenes/NameIsANumber", R"({"kind": "scene", "objects": [{"name": 5}]})", "$.objects[0].name",
         "expected a string"},
        {"Scenes/KindIsANumber", R"({"kind": 5, "objects": []})", "$.kind", "names its \"kind\""},
        {"Scenes/HugeNumber", R"({"kind": "scene", "objects": [{"position": [1e999, 0, 0]}]})", "$",
         "number overflow"},
        {"Scenes/BeyondAFloat", R"({"kind": "scene", "objects": [{"position": [1e300, 0, 0]}]})",
         "$.objects[0].position", "fit a float"},
        {"Scenes/Deep", Nested(5000), "$", "nested deeper than 256"},
        {"Scenes/DeepButAllowed", DeepWithABadName(120), DeepPath(120), "expected a string"},
        {"Scenes/ReachesABadTemplate",
         R"({"kind": "scene", "objects": [{"instance": "Templates/KindIsANumber"}]})",
         "$.objects[0].instance", "missing or broken template"},
        {"Templates/KindIsANumber", R"({"kind": 5, "root": {}})", "$.kind", "names its \"kind\""},
        {"Templates/NameIsANumber", R"({"kind": "template", "root": {"name": 5}})", "$.root.name",
         "expected a string"},
        {"Fonts/FamilyIsANumber", R"({"kind": "font", "family": 5})", "$.family", "expected a string"},
        {"Fonts/FaceIsAString", R"({"kind": "font", "family": "X", "fallbackFace": "two"})", "$.fallbackFace",
         "face index"},
        {"Localization/LanguageIsANumber", R"({"kind": "phrases", "language": 5, "phrases": {}})", "$",
         "\"language\""},
        {"Localization/Deep",
         R"({"kind": "phrases", "language": "en", "phrases": )" + std::string(300, '[') +
             std::string(300, ']') + "}",
         "$", "nested deeper"},
        {"Animation/IntDefaultBeyondAnInt",
         R"({"kind": "animatorController", "parameters": [{"name": "n", "type": "int", "default": 3e9}],
             "states": [{"name": "A", "clip": {"length": 1}}]})",
         "$.parameters[0].default", "fits an int"},
        {"Animation/ClipLengthIsAString", R"({"kind": "animationClip", "length": "long"})", "$.length",
         "expected a number"},
        {"Characters/InfiniteMass",
         R"({"kind": "rig", "bones": [{"name": "Hips", "segment": {"shape": "sphere", "radius": 0.2},
             "ragdoll": {"mass": 1e39}}], "skins": [{"name": "a"}]})",
         "$.bones[0].ragdoll.mass", "finite"},
        {"Characters/LowerAboveUpper",
         R"({"kind": "rig", "bones": [{"name": "Hips", "segment": {"shape": "sphere", "radius": 0.2},
             "ragdoll": {"lowerAngle": 30, "upperAngle": -30}}], "skins": [{"name": "a"}]})",
         "$.bones[0].ragdoll.lowerAngle", "above the upper"},
        {"Characters/MisspeltJoint",
         R"({"kind": "rig", "bones": [{"name": "Hips", "segment": {"shape": "sphere", "radius": 0.2},
             "ragdoll": {"joint": "hnige"}}], "skins": [{"name": "a"}]})",
         "$.bones[0].ragdoll.joint", "\"hnige\""},
        {"Characters/ColourIsAString",
         R"({"kind": "rig", "bones": [{"name": "Hips"}], "skins": [{"name": "a", "bodyColor": ["red", 0, 0]}]})",
         "$.skins[0].bodyColor[0]", "expected a number"},
        {"Characters/RagdollUnderAPlainRoot",
         R"({"kind": "rig", "bones": [{"name": "Root"},
             {"name": "A", "parent": "Root", "segment": {"shape": "sphere", "radius": 0.2}, "ragdoll": {}},
             {"name": "B", "parent": "Root", "segment": {"shape": "sphere", "radius": 0.2}, "ragdoll": {}}],
             "skins": [{"name": "a"}]})",
         "$", "ragdoll cannot be built"},
    };
}

// One validation run has to report every case, which also shows that it goes on after each broken
// file. Extra errors are allowed; a missing one is not.
TEST(HostileAuthoredFilesTest, EveryBrokenFileOfATreeIsReportedWithItsPath)
{
    AssetTree tree;
    const std::vector<HostileCase> cases = Cases();
    for (const HostileCase& c : cases)
        tree.Write(c.resource, c.text);
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(tree.Root(), {});
    for (const HostileCase& c : cases)
    {
        // All three parts must be in the same error. A right path in one error and a right message
        // in another do not count.
        bool found = false;
        for (const Engine::LoadError& error : errors)
            found = found || (error.Text().find(std::string(c.resource) + ".json") != std::string::npos &&
                              error.Text().find(c.path) != std::string::npos &&
                              error.Text().find(c.message) != std::string::npos);
        // Lists everything that was reported, so a failed case shows what came in place of the
        // expected error.
        std::string all;
        for (const Engine::LoadError& error : errors)
            all += "\n  " + error.Text();
        EXPECT_TRUE(found) << c.resource << ": expected " << c.path << " \"" << c.message << "\" among"
                           << all;
    }
}

// Takes broken files through the scene manager instead of the validator. An exception leaving
// LoadScene or Advance would fail the test, so reaching the checks is part of what is tested.
TEST(HostileAuthoredFilesTest, ABrokenSceneOrTemplateFailsItsLoadInsteadOfThrowing)
{
    AssetTree tree;
    for (const HostileCase& c : Cases())
        tree.Write(c.resource, c.text);
    for (const char* scene : {"Scenes/NameIsANumber", "Scenes/KindIsANumber", "Scenes/HugeNumber",
                              "Scenes/Deep", "Scenes/ReachesABadTemplate"})
    {
        // A new world, resources and manager for each scene, so nothing cached or left by one
        // failed load can affect the next.
        Engine::World world;
        Engine::Resources resources(world, tree.Root());
        Engine::SceneManager scenes(world, resources);
        auto load = scenes.LoadScene(scene, Engine::ELoadMode::Additive);
        // The limit of ten steps turns a load that never finishes into a failed check below
        // instead of a hang.
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            scenes.Advance();
        EXPECT_TRUE(load->IsDone() && load->Failed()) << scene;
        EXPECT_FALSE(load->Errors().empty()) << scene;
    }
}

// The name only labels a failure. The message is a part of the error text: the sprite's JSON path,
// or the wording where the text fails as a whole.
struct AtlasCase
{
    const char* name;
    const char* text;
    const char* message;
};

TEST(HostileAuthoredFilesTest, ASpriteAtlasOfTheWrongShapeIsRefusedWithTheSpritesPath)
{
    // Stands in for reading an image: it succeeds for any name with a blank 64 x 64 texture of 4
    // bytes a pixel, so a refusal below can only come from the atlas text.
    const auto texture = [](const std::string& name, std::string&)
    { return std::make_shared<Engine::UiTexture>(name, 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)); };
    const AtlasCase cases[] = {
        {"x is text", R"({"texture": "A.png", "sprites": {"coin": {"x": "zero", "y": 0, "w": 8, "h": 8}}})",
         "$.sprites.coin.x"},
        {"x beyond a double", R"({"texture": "A.png", "sprites": {"coin": {"x": 1e999, "w": 8, "h": 8}}})",
         "not readable as JSON"},
        {"entry is a number", R"({"texture": "A.png", "sprites": {"coin": 5}})", "$.sprites.coin"},
        {"border of text",
         R"({"texture": "A.png", "sprites": {"coin": {"w": 8, "h": 8, "border": ["a", 0, 0, 0]}}})",
         "$.sprites.coin.border"},
        {"deep",
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "nested deeper"},
    };
    // A refusal is a null atlas together with an error that names both the problem and the file
    // name passed in.
    for (const AtlasCase& c : cases)
    {
        std::string error;
        EXPECT_EQ(Engine::SpriteAtlas::Parse(c.text, "UI/Atlas.json", texture, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("UI/Atlas.json"), std::string::npos) << c.name << ": " << error;
    }
    // The counterpart: a well-formed atlas with the same loader and file name is accepted, so the
    // refusals above are due to the shape of their text.
    std::string error;
    auto atlas = Engine::SpriteAtlas::Parse(
        R"({"texture": "A.png", "sprites": {"coin": {"x": 8, "y": 0, "w": 8, "h": 8, "border": [1, 2, 3, 4]}}})",
        "UI/Atlas.json", texture, error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_NE(atlas->Find("coin"), nullptr);
}

// The text leaves out the style, which must come back as "Regular", while the fallback face it
// does give must be kept.
TEST(HostileAuthoredFilesTest, AFontAssetIsReadWithItsDefaults)
{
    Engine::FontAssetDescription font;
    std::string error;
    ASSERT_TRUE(Engine::ReadFontAsset(R"({"kind": "font", "family": "Noto Sans", "fallbackFace": 2})",
                                      "F.json", font, error))
        << error;
    EXPECT_EQ(font.family, "Noto Sans");
    EXPECT_EQ(font.style, "Regular");
    EXPECT_EQ(font.fallbackFace, 2);
}

} // namespace
