/*
 * Loads scenes from a fixtures folder through the controller and checks that a load ends either
 * with a level or with a rejection that says why. Loads take several frames, so the tests step the
 * runtime in loops with a fixed limit until the promises settle. The scene manager belongs to the
 * fixture and is lent to both the runtime and the main container, which is why teardown has a set
 * order.
 */
#include "LevelManagementFixture.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"

namespace LevelManagementTest
{
class FixtureLevel final : public AbstractLevel
{
    VL_COMPONENT(FixtureLevel)
};
// Never loaded here; it serves as a requested type that the loaded level does not have.
class OtherLevel final : public AbstractLevel
{
    VL_COMPONENT(OtherLevel)
};
} // namespace LevelManagementTest

VL_REGISTER_COMPONENT(LevelManagementTest::FixtureLevel);

namespace
{

using namespace LevelManagementTest;

// Loads of scenes that break the "one level root" rule, and loads racing
// each other.
class LevelLoadingTest : public LevelManagementFixture
{
protected:
    LevelLoadingTest()
    {
        runtime.SetScenes(&scenes);
        settings->orderedLevels.clear();
        // The order gives the indexes used below: 0 loads, 1 has no active root, 2 has two, and 3
        // cannot be loaded.
        for (const char* name : {"Good", "NoRoot", "TwoRoots", "Missing"})
            settings->orderedLevels.emplace_back(std::string("Scenes/") + name);
    }
    ~LevelLoadingTest() override
    {
        // The order matters. The context and the world's objects go while the scene manager still
        // exists. The runtime belongs to the base class and outlives this class's members, so its
        // pointer has to be cleared before they are destroyed.
        context.reset();
        runtime.GetWorld().DestroyAllImmediately();
        runtime.SetScenes(nullptr);
    }

    void BindMore(Engine::Container& main) override
    {
        // The deleter does nothing because the manager is a member of the fixture and must not be
        // freed by the container.
        main.BindInstance(std::shared_ptr<Engine::SceneManager>(&scenes, [](Engine::SceneManager*) {}));
    }

    template <class T>
    std::string RejectionOf(Engine::Promise<T> promise)
    {
        // The limit turns a load that never settles into the text "(still pending)" and a failed
        // check, not an endless loop.
        for (int i = 0; i < 20 && promise.IsPending(); ++i)
            runtime.RunFrame(0.0f);
        std::string message = promise.IsPending() ? "(still pending)" : "(resolved)";
        promise.Catch([&](const Engine::PromiseError& e) { message = e.Message(); });
        return message;
    }

    // Has to stay declared before scenes, which takes it in its initialiser: members are built in
    // the order of declaration.
    Engine::Resources resources{runtime.GetWorld(), VL_SOURCE_DIR "/tests/library/LevelManagement/fixtures"};
    Engine::SceneManager scenes{runtime.GetWorld(), resources};
};

// The mended fault: such a load used to stop silently with its promise
// pending for good.
TEST_F(LevelLoadingTest, ASceneWithoutExactlyOneActiveLevelRootRejectsTheLoad)
{
    DefaultLevelManagementController& c = Open();
    struct Case
    {
        int index;
        const char* expected;
    };
    for (const Case& k : std::vector<Case>{{1, "must hold exactly one active level root"},
                                           {2, "must hold exactly one active level root"},
                                           {3, "could not be loaded"}})
    {
        c.SetLevelIndex(k.index);
        const std::string message = RejectionOf(c.LoadCurrentLevel());
        EXPECT_NE(message.find(k.expected), std::string::npos) << message;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix of the message.
        EXPECT_EQ(message.rfind("[DefaultLevelManagementController] Level scene \"", 0), 0u) << message;
    }
    EXPECT_TRUE(c.LoadedLevels().empty());
    c.SetLevelIndex(1);
    EXPECT_NE(RejectionOf(c.LoadCurrentLevel()).find("0 were found"), std::string::npos)
        << "the inactive root";
    c.SetLevelIndex(2);
    EXPECT_NE(RejectionOf(c.LoadCurrentLevel()).find("2 were found"), std::string::npos);
    // One more frame lets the unloading finish before the scenes are checked.
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(scenes.LoadedScenes().empty()) << "the rootless scenes were unloaded again";
}

TEST_F(LevelLoadingTest, TwoLoadsOfOneLevelInTheSameFrameAreToldApart)
{
    DefaultLevelManagementController& c = Open();
    auto a = c.LoadCurrentLevel();
    // No frame runs between the two calls, so both loads are under way together. Each must still
    // end with its own level and its own instance id.
    auto b = c.LoadCurrentLevel();
    for (int i = 0; i < 10 && (a.IsPending() || b.IsPending()); ++i)
        runtime.RunFrame(0.0f);
    ASSERT_TRUE(a.IsResolved() && b.IsResolved());
    Engine::Ref<AbstractLevel> first, second;
    a.Then([&](const Engine::Ref<AbstractLevel>& l) { first = l; });
    b.Then([&](const Engine::Ref<AbstractLevel>& l) { second = l; });
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->LevelInstanceId(), second->LevelInstanceId());
    EXPECT_EQ(c.LoadedLevels(), (std::vector<Engine::Ref<AbstractLevel>>{first, second}));

    bool unloaded = false;
    c.UnloadAllLevels().Then([&] { unloaded = true; });
    for (int i = 0; i < 10 && !unloaded; ++i)
        runtime.RunFrame(0.0f);
    EXPECT_TRUE(unloaded);
    // The references do not keep the levels alive; they turn invalid once the levels are unloaded.
    EXPECT_FALSE(first.IsValid() || second.IsValid());
}

TEST_F(LevelLoadingTest, TheCallbackFormCallsBackOnlyOnSuccess)
{
    DefaultLevelManagementController& c = Open();
    std::vector<std::string> loaded;
    c.LoadCurrentLevel([&](Engine::Ref<AbstractLevel> level) { loaded.push_back(level->LevelName()); });
    // Changed while the first load is still waiting for a frame. That load still gives "Good", so
    // the index is taken when the call is made.
    c.SetLevelIndex(1);
    c.LoadCurrentLevel([&](Engine::Ref<AbstractLevel> level) { loaded.push_back(level->LevelName()); });
    for (int i = 0; i < 10; ++i)
        runtime.RunFrame(0.0f);
    // The second load is rejected, and in this form the callback simply does not run.
    EXPECT_EQ(loaded, std::vector<std::string>{"Good"});
    EXPECT_EQ(c.FirstLoadedLevel()->LevelName(), "Good");
}

TEST_F(LevelLoadingTest, ALoadOfTheWrongTypeAndAnUnloadOfAGoneLevelAreRejected)
{
    DefaultLevelManagementController& c = Open();
    EXPECT_NE(RejectionOf(c.LoadCurrentLevel<OtherLevel>()).find("is not of the requested type"),
              std::string::npos);
    // An empty reference is treated as a level that is already gone: the promise is rejected.
    EXPECT_NE(RejectionOf(c.UnloadLevel({})).find("no longer exists"), std::string::npos);
}

} // namespace
