/*
 * Checks how a scene singleton is found, created, kept unique and replaced. The tests place Probe
 * components in a World, ask Probe::Instance for the current one and count start-ups and
 * tear-downs in two static counters. Destruction has two stages that the tests rely on: an object
 * is first marked as pending and leaves the world only at FlushDestroyed.
 */
#include "game/Career/ZKT_QZ_Singleton.h"

#include "engine/scene/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace SingletonTest
{

class Probe final : public DefaultNamespace::ZKT_QZ_Singleton<Probe>
{
    VL_COMPONENT(Probe)
public:
    // Static, so they can still be read after the instance they count is gone.
    static inline int awakened = 0;
    static inline int destroyed = 0;

protected:
    void SingletonAwake() override { ++awakened; }
    void SingletonDestroy() override { ++destroyed; }
};

} // namespace SingletonTest

namespace
{

using SingletonTest::Probe;

class SingletonFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counters outlive each test's world, so without this reset they would carry over into
        // the next test.
        Probe::awakened = 0;
        Probe::destroyed = 0;
    }

    Probe& Place(const std::string& name) { return *mWorld.CreateObject(name).AddComponent<Probe>(); }

    // Declared before the world, so it is built first and destroyed last and covers the world's
    // whole lifetime.
    TestSupport::LogCapture mLog;
    Engine::World mWorld;
};

TEST_F(SingletonFixture, FindsThePlacedInstanceWithoutCreatingOne)
{
    Probe& placed = Place("Manager");
    EXPECT_EQ(&Probe::Instance(mWorld), &placed);
    EXPECT_EQ(&Probe::Instance(mWorld), &placed);
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
    EXPECT_EQ(Probe::awakened, 1);
}

TEST_F(SingletonFixture, CreatesAnInstanceThatSurvivesSceneLoadsWhenNoneExists)
{
    Probe& made = Probe::Instance(mWorld);
    EXPECT_EQ(made.Owner().Name(), "(singleton) SingletonTest.Probe");
    EXPECT_TRUE(made.Owner().SurvivesSceneLoads());
    EXPECT_EQ(Probe::awakened, 1);
    EXPECT_EQ(&Probe::Instance(mWorld), &made);
    EXPECT_EQ(mLog.Texts(Engine::Log::ELevel::Info),
              std::vector<std::string>{
                  "[Singleton] An instance of Probe is needed in the scene, so '(singleton) "
                  "SingletonTest.Probe (GameObject)' was created with SetSurvivesSceneLoads."});
}

TEST_F(SingletonFixture, OnlyTheFirstInstanceSurvives)
{
    Probe& first = Place("First");
    Probe& second = Place("Second");
    // The duplicate is only marked at this point; it still counts as an object until the flush
    // below.
    EXPECT_TRUE(second.Owner().IsDestroyPending());
    mWorld.FlushDestroyed();
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
    EXPECT_EQ(&Probe::Instance(mWorld), &first);
    // The duplicate never started up, so it has nothing to tear down.
    EXPECT_EQ(Probe::awakened, 1);
    EXPECT_EQ(Probe::destroyed, 0);
}

TEST_F(SingletonFixture, ReportsTwoLiveInstancesFoundAtOnce)
{
    // Both exist before either wakes: a scene holding two of them.
    mWorld.BeginBatch();
    Probe& first = Place("First");
    Place("Second");
    // Asked inside the batch, while neither has woken and so neither has given way. Instance
    // reports the error and settles on the first.
    EXPECT_EQ(&Probe::Instance(mWorld), &first);
    mWorld.EndBatch();
    EXPECT_EQ(
        mLog.Texts(Engine::Log::ELevel::Error),
        std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than "
                                 "1 singleton! Reopenning the scene might fix it."});
    mWorld.FlushDestroyed();
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
    EXPECT_EQ(&Probe::Instance(mWorld), &first);
}

// The debug clear-all reload destroys the scene's instance and loads a new
// scene with its own: the new one must take over, not destroy itself.
TEST_F(SingletonFixture, AReplacementTakesOverOnceTheInstanceIsDestroyed)
{
    Probe& old = Place("Old");
    mWorld.Destroy(old.Owner());
    mWorld.FlushDestroyed();
    EXPECT_EQ(Probe::destroyed, 1);

    Probe& replacement = Place("New");
    EXPECT_FALSE(replacement.Owner().IsDestroyPending());
    EXPECT_EQ(&Probe::Instance(mWorld), &replacement);
    EXPECT_EQ(Probe::awakened, 2);
}

TEST_F(SingletonFixture, AReplacementMadeWhileTheOldOneIsStillBeingDestroyedKeepsItsPlace)
{
    Probe& old = Place("Old");
    mWorld.Destroy(old.Owner());
    // No flush comes before this, so the old instance still exists but is pending. The new one
    // must not take itself for a duplicate of it.
    Probe& replacement = Place("New");
    EXPECT_EQ(&Probe::Instance(mWorld), &replacement);
    mWorld.FlushDestroyed(); // the old one's tear-down must not clear the new one
    EXPECT_EQ(&Probe::Instance(mWorld), &replacement);
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
}

TEST_F(SingletonFixture, InstanceLooksAgainAfterTheInstanceWasDestroyed)
{
    Probe& old = Probe::Instance(mWorld);
    mWorld.Destroy(old.Owner());
    mWorld.FlushDestroyed();
    Probe& made = Probe::Instance(mWorld);
    // The reference old is dangling by now, and the new object may even reuse its address, so the
    // test checks the pending flag and the object count instead of comparing addresses.
    EXPECT_FALSE(made.IsDestroyPending());
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
}

} // namespace
