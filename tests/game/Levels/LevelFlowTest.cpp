/*
 * Runs the level manager against the project's own catalogue and level scenes, from loading
 * through winning or losing to unloading. Open() has to come first in a test, because it builds
 * the main container and fills the catalogue and controller members. Loads and unloads hand back
 * promises that move on only as frames run, so Settle() steps the runtime until they finish.
 * Counters and publisher events go to files in a temporary folder, and the tests read those files
 * back to see what was stored.
 */
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InputState.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/scene/LayerTable.h"
#include "engine/tween/TweenManager.h"
#include "game/Levels/LevelController.h"
#include "library/LevelManagement/Context/LevelManagementInstaller.h"
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/Publisher/LocalPublisherServices.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using PlaceholderLevel = DefaultNamespace::LevelController;
using LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController;
using LibraryOrlix::LevelManagement::Controller::DefaultLevelManagementController;
using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;

// The shipped catalogue and level scenes in a main context built as the
// composition root builds it: preferences, scene manager and publisher
// services from the project, the catalogue's setting asset, the level
// manager created eagerly.
class LevelFlowTest : public testing::Test
{
protected:
    LevelFlowTest()
    {
        // Each frame advances the game time by the same 0.02 s, however long it really takes.
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetScenes(&scenes);
        // Project configuration, as the application loads it at start.
        std::string error;
        // The layer table is shared by the whole process, so it is loaded before any scene is. The
        // check is an EXPECT because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
    }
    ~LevelFlowTest() override
    {
        // A level's context (and its bus) goes before the main one it hangs from.
        for (Engine::SceneId scene : scenes.LoadedScenes())
            scenes.UnloadScene(scene);
        // The unloads asked for above get frames to run in while the main container still exists.
        for (int i = 0; i < 3; ++i)
            runtime.RunFrame(0.0f);
        main.reset();
        // Clears the remaining objects while physics, tweens and scenes are still alive, since
        // members are destroyed only after this body ends.
        runtime.GetWorld().DestroyAllImmediately();
        // The runtime was given plain pointers and is declared before the objects they point to,
        // so it outlives them. Clearing the pointers keeps it from holding dead ones.
        runtime.SetScenes(nullptr);
        runtime.SetPhysics(nullptr);
        runtime.SetTweens(nullptr);
    }

    // Builds the main container in dependency order: instances first, then the signal bus, the
    // catalogue and the level manager, and last Start(). The returned reference is the same object
    // as the controller member, so handlers may use either.
    AbstractLevelManagementController& Open()
    {
        Engine::LoadErrors errors;
        catalogue = resources.InstallerAsset("Settings/LevelManagementInstaller", errors);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        main = std::make_unique<Engine::Container>(runtime.GetWorld(), "Main Scene");
        // This is the same file that Stored() opens, which lets a test compare the manager's
        // counters with what was written.
        main->BindInstance(std::make_shared<Engine::Preferences>(folder.File()));
        // What the project context hands every scene, so the level scenes'
        // player and props are built as in the game.
        main->BindInstance(std::shared_ptr<Engine::Resources>(&resources, [](Engine::Resources*) {}));
        main->BindInstance(physics);
        main->BindInstance(tweens);
        main->BindInstance(std::make_shared<Engine::InputState>());
        runtime.SetPhysics(physics.get());
        runtime.SetTweens(tweens.get());
        // The fixture owns the scene manager as a plain member. The empty deleter lets the
        // container share it without deleting it, as with the resources above.
        main->BindInstance(std::shared_ptr<Engine::SceneManager>(&scenes, [](Engine::SceneManager*) {}));
        main->BindInstance<LibraryOrlix::Publisher::IPublisherServices>(
            std::make_shared<LibraryOrlix::Publisher::LocalPublisherServices>(EventLog()));
        main->InstallSignalBus();
        main->Install(*catalogue);
        main->Bind<AbstractLevelManagementController, DefaultLevelManagementController>()
            .FromNewComponentOnNewObject<DefaultLevelManagementController>("Default Controllers")
            .AsSingle()
            .NonLazy();
        // Declared before Start(), so the bus knows the signal before any level can finish. A
        // subscriber is optional because the retry test finishes a level with nobody listening.
        main->Bus()->DeclareSignal<LevelFinishedSignal>().OptionalSubscriber();
        main->Start();
        controller = main->Resolve<Engine::Ref<AbstractLevelManagementController>>();
        return *controller;
    }

    // Unloading takes a level a frame: the budget leaves room for the whole catalogue of thirty
    // levels and more, while a promise that never settles still fails.
    static constexpr int cSettleFrames = 100;

    // Runs frames until the promise leaves the pending state or the limit is reached, and none at
    // all if it has already settled. Then() must call back at once on a resolved promise, because
    // the value is returned on the very next line. On failure the caller gets a default T, which
    // is why tests check IsValid() afterwards.
    template <class T>
    T Settle(Engine::Promise<T> promise)
    {
        for (int i = 0; i < cSettleFrames && promise.IsPending(); ++i)
            runtime.RunFrame(0.0f);
        EXPECT_TRUE(promise.IsResolved());
        T value{};
        promise.Then([&](const T& v) { value = v; });
        return value;
    }
    void Settle(Engine::Promise<> promise)
    {
        for (int i = 0; i < cSettleFrames && promise.IsPending(); ++i)
            runtime.RunFrame(0.0f);
        EXPECT_TRUE(promise.IsResolved());
    }

    std::filesystem::path EventLog() const { return folder.Path() / "publisher-events.log"; }
    // Opens the file afresh, so the answer comes from disk and not from the memory of the bound
    // preferences. A missing key gives -100, a number no test expects.
    int Stored(std::string_view key) const { return Engine::Preferences(folder.File()).GetInt(key, -100); }

    // Order matters here: the folder is destroyed last, after everything that uses its files, and
    // the runtime precedes the members that take its world.
    PrefsTest::Folder folder;
    TestSupport::LogCapture log;
    Engine::Runtime runtime;
    Engine::Resources resources{runtime.GetWorld(), VL_SOURCE_DIR "/assets"};
    Engine::SceneManager scenes{runtime.GetWorld(), resources};
    std::shared_ptr<Engine::PhysicsSystem> physics =
        std::make_shared<Engine::PhysicsSystem>(runtime.GetWorld(), Engine::PhysicsWorldSettings{});
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::unique_ptr<Engine::Installer> catalogue;
    std::unique_ptr<Engine::Container> main;
    Engine::Ref<AbstractLevelManagementController> controller;
};

TEST_F(LevelFlowTest, TheShippedCatalogueListsItsLevelScenes)
{
    AbstractLevelManagementController& c = Open();
    const auto& levels = c.GetLevelManagementSettings()->OrderedLevels();
    // An ASSERT, because the next lines index into the list.
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0].LevelName(), "Level 01");
    EXPECT_EQ(levels[0].SceneToLoad(), "Scenes/Levels/Level 01");
    // Each entry is a real scene with one level root: load them all together.
    std::vector<Engine::Promise<Engine::Ref<PlaceholderLevel>>> loads;
    // All loads are requested before a frame runs, so they are pending together.
    for (const auto& entry : levels)
        loads.push_back(c.LoadLevel<PlaceholderLevel>(entry));
    for (std::size_t i = 0; i < loads.size(); ++i)
    {
        Engine::Ref<PlaceholderLevel> level = Settle(loads[i]);
        ASSERT_TRUE(level.IsValid()) << levels[i].LevelName();
        EXPECT_EQ(level->LevelName(), levels[i].LevelName());
        EXPECT_GT(level->transform().ChildCount(), 0u) << "geometry";
    }
    EXPECT_EQ(c.LoadedLevels().size(), levels.size());
    Settle(c.UnloadAllLevels());
    EXPECT_TRUE(c.LoadedLevels().empty());
    EXPECT_TRUE(scenes.LoadedScenes().empty());
}

// Load the current level into its own context, win it, advance and store
// the counters, unload it and load the next, as the session flow does.
TEST_F(LevelFlowTest, LoadWinAdvanceUnloadAndLoadTheNextLevel)
{
    AbstractLevelManagementController& c = Open();
    std::vector<std::string> finishes;
    // The connection is a local of the test, so it ends before the fixture takes the bus down.
    Engine::ScopedConnection onFinished = main->Bus()->Subscribe<LevelFinishedSignal>(
        [&](const LevelFinishedSignal& s)
        {
            finishes.push_back(s.Level()->LevelName() + (s.Success() ? " won" : " lost"));
            // The level advances inside the signal handler, so index and progression have already
            // moved when FinishLevel() returns.
            if (s.Success())
                controller->IncreaseLevel();
        });

    for (int i = 0; i < 3; ++i)
        runtime.RunFrame(0.0f); // the game time in the id
    Engine::Ref<PlaceholderLevel> first = Settle(c.LoadCurrentLevel<PlaceholderLevel>());
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first->LevelName(), "Level 01");
    EXPECT_EQ(first->LevelIndex(), 0);
    EXPECT_EQ(first->LevelProgression(), 1);
    // Searching backwards from position 0 is a prefix test: the result is 0 only if the id starts
    // with "Level 01 ". The next check demands something after that space.
    EXPECT_EQ(first->LevelInstanceId().rfind("Level 01 ", 0), 0u) << first->LevelInstanceId();
    EXPECT_NE(first->LevelInstanceId(), "Level 01 ");
    EXPECT_EQ(first->LevelNameAndIndexFormatted(), "i_000_Level 01");
    EXPECT_NEAR(first->CameraPosition().y, 6.0f, 1e-5f) << "the authored camera point";
    // Taken now, because the level reference is no longer valid once the level is unloaded.
    const Engine::SceneId firstScene = first->Owner().Scene();
    Engine::Container* levelContext = scenes.ContextOf(firstScene);
    ASSERT_NE(levelContext, nullptr);
    EXPECT_EQ(levelContext->Parent(), main.get()) << "a child of the main context";
    EXPECT_EQ(levelContext->Resolve<std::string>("Id"), first->LevelInstanceId());
    EXPECT_EQ(levelContext->Resolve<int>("LevelProgression"), 1);
    EXPECT_EQ(c.FirstLoadedLevel(),
              Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(first.Get()));
    EXPECT_NE(
        std::find(log.Texts(Engine::Log::ELevel::Info).begin(), log.Texts(Engine::Log::ELevel::Info).end(),
                  "[DefaultLevelManagementController] Loading level Level 01 (scene name = \"Level 01\"). "
                  "Assigned name in scene = \"" +
                      first->LevelInstanceId() + "\"."),
        log.Texts(Engine::Log::ELevel::Info).end());

    first->StartLevel();
    first->FinishLevel(true);
    // No frame runs between finishing and this check, so the signal has to arrive synchronously.
    EXPECT_EQ(finishes, std::vector<std::string>{"Level 01 won"});
    EXPECT_EQ(c.LevelIndex(), 1);
    EXPECT_EQ(c.LevelProgression(), 2);
    // Both counters must be on disk already, with no explicit save and no further frame.
    EXPECT_EQ(Stored("Level Index"), 1);
    EXPECT_EQ(Stored("Level Progression"), 2);

    const std::string firstId = first->LevelInstanceId();
    Settle(c.UnloadLevel(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(scenes.IsLoaded(firstScene));
    EXPECT_TRUE(c.LoadedLevels().empty());
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Info).back(),
              "[DefaultLevelManagementController] Unloading level " + firstId);

    // The handler moved the index from 0 to 1, so the same call now yields the second entry.
    Engine::Ref<PlaceholderLevel> second = Settle(c.LoadCurrentLevel<PlaceholderLevel>());
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second->LevelName(), "Level 02");
    EXPECT_EQ(second->LevelIndex(), 1);
    EXPECT_EQ(second->LevelProgression(), 2);

    std::ifstream events(EventLog());
    // Stream buffer iterators keep the whitespace, which the searched strings contain. The level
    // name appears there with an underscore in place of its space.
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find(R"("event": "game_started", "level": "i_000_Level_01")"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("event": "game_finished", "level": "i_000_Level_01", "complete": true)"),
              std::string::npos)
        << all;
}

TEST_F(LevelFlowTest, ARetryLoadsTheSameLevelAgainWithANewId)
{
    AbstractLevelManagementController& c = Open();
    Engine::Ref<PlaceholderLevel> first = Settle(c.LoadCurrentLevel<PlaceholderLevel>());
    first->StartLevel();
    first->FinishLevel(false);
    EXPECT_EQ(c.LevelIndex(), 0) << "a loss does not advance";
    const std::string firstId = first->LevelInstanceId();
    Settle(c.UnloadLevel(first));
    Engine::Ref<PlaceholderLevel> again = Settle(c.LoadCurrentLevel<PlaceholderLevel>());
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(again->LevelName(), "Level 01");
    // The frames run by Settle() move the game time between the two loads, and that time is part
    // of the id.
    EXPECT_NE(again->LevelInstanceId(), firstId);
}

} // namespace
