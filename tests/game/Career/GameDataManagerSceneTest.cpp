/*
 * Brings up the career manager from a scene file instead of through Launch, and separately reads a
 * populated save through the ordinary launch. For the scene, the fixture redirects the data folder
 * by environment variable and writes a small scene into the private asset root; the test then
 * loads it in a runtime of its own and compares the outcome with the authored fields and a fixture
 * file.
 */
#include "CareerTestSupport.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"

#include <cstdlib>

namespace
{

using namespace CareerTest;
using DefaultNamespace::GameDataManager;

// The manager as the main scene places it: authored fields from the scene
// file, the catalogues through the injected resources, the save file in the
// persistent data folder.
class GameDataManagerSceneTest : public CareerFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it sets mRoot and empties the folder that the scene is written into.
        CareerFixture::SetUp();
        if (const char* previous = std::getenv("VAULTLINE_DATA_DIR"))
            mPreviousDataDir = previous;
        // The environment belongs to the whole process, hence the saved value that TearDown puts
        // back. No SetSaveFolder call is made in the scene test, so this variable decides where
        // the save goes.
        setenv("VAULTLINE_DATA_DIR", SaveFolder().c_str(), 1);
        fs::create_directories(OwnAssets() / "Scenes");
        WriteText(OwnAssets() / "Scenes/Main.json", R"({
  "kind": "scene",
  "objects": [
    { "name": "Career Data",
      "components": [ { "type": "GameDataManager",
                        "fields": { "allIcon": ["UI/Career/1", "UI/Career/2"], "skinIcon": ["UI/Skins/0"] } } ] }
  ]
})");
    }

    void TearDown() override
    {
        if (mPreviousDataDir.empty())
            unsetenv("VAULTLINE_DATA_DIR");
        else
            setenv("VAULTLINE_DATA_DIR", mPreviousDataDir.c_str(), 1);
        CareerFixture::TearDown();
    }

    std::string mPreviousDataDir;
};

TEST_F(GameDataManagerSceneTest, AScenePlacedManagerReadsItsCataloguesAndWritesIntoTheDataFolder)
{
    Engine::Runtime runtime;
    auto resources = std::make_shared<Engine::Resources>(runtime.GetWorld(), OwnAssets().string());
    Engine::SceneManager scenes(runtime.GetWorld(), *resources);
    runtime.SetScenes(&scenes);
    Engine::Container project(runtime.GetWorld(), "Project");
    project.BindInstance(resources);

    Engine::SceneLoadOptions options;
    options.parentContext = &project;
    auto load = scenes.LoadScene("Scenes/Main", Engine::ELoadMode::Additive, options);
    // Loading advances with the frames. The limit of ten makes a stuck load fail at the assertion
    // below instead of hanging.
    for (int i = 0; i < 10 && !load->IsDone(); ++i)
        runtime.RunFrame(0.02f);
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->Failed()) << load->Errors().front().Text();

    GameDataManager& career = GameDataManager::Instance(runtime.GetWorld());
    EXPECT_EQ(career.Owner().Name(), "Career Data");
    EXPECT_TRUE(career.IsReady());
    EXPECT_EQ(career.SaveFilePath(), SaveFolder().string() + "/CareerData.ZKT");
    // With no save present, starting up alone writes one, and it must match the fixture byte for
    // byte.
    EXPECT_EQ(FileBytes(SavePath()), CodecFixture("first-launch.bin"));
    // Goal icons are looked up by ids from 1, so 2 gives the second entry; skin icons count from
    // 0.
    EXPECT_EQ(career.GetSpriteByID(2), "UI/Career/2");
    EXPECT_EQ(career.GetSkinIcon(0), "UI/Skins/0");

    scenes.UnloadScene(load->Scene());
    runtime.RunFrame(0.02f);
    // scenes is declared after runtime and so destroyed before it; the runtime must not keep the
    // pointer.
    runtime.SetScenes(nullptr);
}

// A file the shipped game wrote reads into the same counters and characters.
TEST_F(CareerFixture, ReadsTheShippedGamesFile)
{
    // The file has to be there before Launch, which wakes the manager.
    WriteBytes(SavePath(), CodecFixture("populated.bin"));
    GameDataManager& career = Launch();
    EXPECT_EQ(career.GetCareerTimes(), (std::map<int, int>{{1, 12}, {2, 3}, {4, 25}, {6, 1}}));
    EXPECT_EQ(career.GetCareerGotLevel(), (std::map<int, int>{{1, 1}, {4, 2}}));
    EXPECT_EQ(career.GetPlayerCharacterData(),
              (DefaultNamespace::PlayerCharacterData{2, {{0, true}, {1, false}, {2, true}, {3, false}}}));
    // No error and no file kept aside: the save was accepted, not replaced by a fresh one.
    EXPECT_TRUE(mLog.Texts(Engine::Log::ELevel::Error).empty());
    EXPECT_TRUE(KeptAside().empty());
}

} // namespace
