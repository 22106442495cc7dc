/*
 * Steps promise-returning waits one frame at a time and checks on which frame each one settles.
 * Frame waits count the host's frames and stay pending for good once it is deactivated or
 * destroyed. Time waits count scaled or real time, run on through a deactivation and stop when the
 * context is destroyed. The fixture supplies the world, the host and the stepping, so a test that
 * destroys the host does it after its last use of that host.
 */
#include "library/Miscellaneous/PromiseTools.h"

#include "library/Miscellaneous/ExtensionMethods/Promises.h"
#include "library/Miscellaneous/FlowFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{

namespace PromiseTools = DefaultNamespace::PromiseTools;
namespace Promises = LibraryOrlix::Miscellaneous::ExtensionMethods::Promises;
using FlowTest::FlowFixture;

class PromiseToolsTest : public FlowFixture
{
};

TEST_F(PromiseToolsTest, WaitFramesResolvesExactlyThatManyFramesLater)
{
    // Two frames pass first so that the wait is measured from the frame of the call and not from
    // the start of the run.
    Frames(2);
    const std::uint64_t calledAt = Frame();
    std::uint64_t resolvedAt = 0;
    PromiseTools::WaitFrames(*host, 3).Then([&] { resolvedAt = Frame(); });
    Frames(2);
    // Zero still stands for "callback not run": two of the three frames have passed.
    EXPECT_EQ(resolvedAt, 0u);
    Frames(1);
    EXPECT_EQ(resolvedAt, calledAt + 3);

    std::uint64_t nextAt = 0;
    PromiseTools::WaitFrame(*host).Then([&] { nextAt = Frame(); });
    Frames(1);
    // This wait began on frame calledAt + 3, so a single frame brings it to calledAt + 4.
    EXPECT_EQ(nextAt, calledAt + 4);
}

TEST_F(PromiseToolsTest, NoFramesResolvesInsideTheCall)
{
    EXPECT_TRUE(PromiseTools::WaitFrames(*host, 0).IsResolved());
    // A negative count behaves like zero and doesn't wait forever.
    EXPECT_TRUE(PromiseTools::WaitFrames(*host, -2).IsResolved());
}

TEST_F(PromiseToolsTest, WaitUntilTestsAtOnceThenOncePerFrame)
{
    int tests = 0;
    EXPECT_TRUE(PromiseTools::WaitUntil(*host, [&] { return ++tests > 0; }).IsResolved())
        << "a condition already true resolves before the call returns";
    EXPECT_EQ(tests, 1);

    tests = 0;
    bool open = false;
    Engine::Promise<> waiting = PromiseTools::WaitUntil(*host,
                                                        [&]
                                                        {
                                                            ++tests;
                                                            return open;
                                                        });
    EXPECT_EQ(tests, 1);
    Frames(3);
    // One test inside the call and one in each of three frames make four.
    EXPECT_EQ(tests, 4);
    EXPECT_TRUE(waiting.IsPending());
    open = true;
    Frames(1);
    EXPECT_TRUE(waiting.IsResolved());
    Frames(2);
    // The fifth test is the one that saw the open flag; the two frames after it add none.
    EXPECT_EQ(tests, 5) << "not tested after it resolved";
}

TEST_F(PromiseToolsTest, AThrowingConditionRejectsTheWait)
{
    // At once, and on a later frame's test.
    for (int throwOnTest : {1, 3})
    {
        // With 1 the condition throws inside WaitUntil itself. With 3 it throws on the second
        // frame, after one test in the call and one on the first frame, which leaves a third frame
        // to show that testing has ended.
        SCOPED_TRACE(throwOnTest);
        int tests = 0;
        std::string error;
        Engine::Promise<> waiting = PromiseTools::WaitUntil(*host,
                                                            [&]() -> bool
                                                            {
                                                                if (++tests == throwOnTest)
                                                                    throw std::runtime_error("no level");
                                                                return false;
                                                            });
        // In the first pass the promise is already rejected here, so a handler attached late must
        // still receive the error.
        waiting.Catch([&](const Engine::PromiseError& e) { error = e.Message(); });
        Frames(3);
        EXPECT_TRUE(waiting.IsRejected());
        EXPECT_EQ(error, "no level");
        EXPECT_EQ(tests, throwOnTest) << "not tested again";
    }
}

TEST_F(PromiseToolsTest, FrameWaitsStopWithTheirContext)
{
    Engine::Promise<> destroyed = PromiseTools::WaitFrames(*host, 3);
    Engine::Promise<> conditional = PromiseTools::WaitUntil(*host, [] { return false; });
    Frames(1);
    world.Destroy(host->Owner());
    Frames(10);
    // A stopped wait neither resolves nor rejects, so code chained to it doesn't run at all.
    EXPECT_TRUE(destroyed.IsPending());
    EXPECT_TRUE(conditional.IsPending());

    // The first host is gone by now, so deactivation needs an object of its own.
    auto* other = world.CreateObject("other").AddComponent<FlowTest::Host>();
    Engine::Promise<> deactivated = PromiseTools::WaitFrames(*other, 2);
    other->Owner().SetActive(false);
    Frames(5);
    EXPECT_TRUE(deactivated.IsPending());
}

TEST_F(PromiseToolsTest, DurationCountsGameOrRealTime)
{
    // 1 s at 0.02 s frames: 50 frames of real time; at time scale 0.05 game
    // time runs twenty times slower, so about 1000 frames.
    time.SetTimeScale(0.05f);
    Engine::Promise<> real = PromiseTools::Duration(*host, 1.0f, false);
    Engine::Promise<> game = PromiseTools::Duration(*host, 1.0f, true);
    const int realFrames = FramesUntil([&] { return !real.IsPending(); });
    // Both waits started together, and the second count begins where the first one ended, so the
    // frames already spent are added. Game time gains 0.02 * 0.05 = 0.001 s a frame, which makes
    // 1000 frames for 1 s.
    const int gameFrames = realFrames + FramesUntil([&] { return !game.IsPending(); });
    EXPECT_NEAR(realFrames, 50, 1);
    EXPECT_NEAR(gameFrames, 1000, 2);

    // Time scale 0 holds game time still.
    time.SetTimeScale(0.0f);
    Engine::Promise<> paused = PromiseTools::Duration(*host, 0.1f, true);
    // These frames are 2 s of real time, twenty times the wait, so a wait on the wrong clock would
    // have resolved.
    Frames(100);
    EXPECT_TRUE(paused.IsPending());
}

TEST_F(PromiseToolsTest, DurationMayStartOnAnInactiveContext)
{
    // It stands for a tween interval, which no object's activity stops.
    host->Owner().SetActive(false);
    Engine::Promise<> wait = PromiseTools::Duration(*host, 0.1f, true);
    EXPECT_NEAR(FramesUntil([&] { return !wait.IsPending(); }), 5, 1);
}

TEST_F(PromiseToolsTest, TimeWaitsOutliveTheirContextsDeactivationButNotItsDestruction)
{
    // A screen hides: its elements switch off while its waits still count.
    for (bool scaled : {true, false})
    {
        SCOPED_TRACE(scaled);
        Engine::Promise<> wait = PromiseTools::Duration(*host, 0.1f, scaled);
        Frames(1);
        host->Owner().SetActive(false);
        // The wait takes about five frames of 0.02 s; one passed before the deactivation, so about
        // four are left.
        EXPECT_NEAR(FramesUntil([&] { return !wait.IsPending(); }), 4, 1);
        EXPECT_TRUE(wait.IsResolved());
        host->Owner().SetActive(true);
    }

    // Chained on a promise that settles while the context is inactive.
    Engine::Promise<> start;
    // The chained wait has to start while its context is already inactive; no frame runs before
    // start settles, so the full five frames are counted.
    Engine::Promise<> chained = Promises::Duration(start, *host, 0.1f, true);
    host->Owner().SetActive(false);
    start.Resolve();
    EXPECT_NEAR(FramesUntil([&] { return !chained.IsPending(); }), 5, 1);
    EXPECT_TRUE(chained.IsResolved());

    Engine::Promise<> doomed = PromiseTools::Duration(*host, 0.1f, true);
    world.Destroy(host->Owner());
    // Four times the length of the wait, so a pending promise means stopped and not merely late.
    Frames(20);
    EXPECT_TRUE(doomed.IsPending()) << "destroying the context stops the wait";
}

} // namespace
