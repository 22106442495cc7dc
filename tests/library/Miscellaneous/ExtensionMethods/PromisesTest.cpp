/*
 * Checks waits that are chained onto an earlier promise and use a host component as their context.
 * Each wait is set up while the earlier promise is pending, and its count starts only when that
 * promise resolves. Rejections pass straight through, and a destroyed host leaves the chain
 * pending.
 */
#include "library/Miscellaneous/ExtensionMethods/Promises.h"

#include "library/Miscellaneous/FlowFixture.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

namespace
{

namespace Promises = LibraryOrlix::Miscellaneous::ExtensionMethods::Promises;
using FlowTest::FlowFixture;

class PromisesTest : public FlowFixture
{
};

TEST_F(PromisesTest, WaitsCountFromTheMomentThePreviousStepResolved)
{
    Engine::Promise<> previous;
    std::uint64_t framesDoneAt = 0;
    std::uint64_t frameDoneAt = 0;
    Promises::WaitFrames(previous, *host, 2).Then([&] { framesDoneAt = Frame(); });
    Promises::WaitFrame(previous, *host).Then([&] { frameDoneAt = Frame(); });
    // More frames than either wait needs, so a count begun at setup would already have ended here.
    Frames(5);
    EXPECT_EQ(framesDoneAt, 0u);
    const std::uint64_t resolvedAt = Frame();
    previous.Resolve();
    Frames(2);
    EXPECT_EQ(frameDoneAt, resolvedAt + 1);
    EXPECT_EQ(framesDoneAt, resolvedAt + 2);
}

TEST_F(PromisesTest, WaitUntilAfterAStep)
{
    bool open = true;
    Engine::Promise<> previous;
    Engine::Promise<> chain = Promises::WaitUntil(previous, *host, [&] { return open; });
    Frames(2);
    EXPECT_TRUE(chain.IsPending()) << "not tested before the previous step resolved";
    previous.Resolve();
    // No frame runs after Resolve, so the condition must have been tested within that call.
    EXPECT_TRUE(chain.IsResolved()) << "already true: resolved synchronously";
}

TEST_F(PromisesTest, DurationOfZeroIsThePromiseItself)
{
    Engine::Promise<> previous;
    // A duration of zero or less adds no step at all: the caller gets the same promise back, not a
    // new one that resolves at once.
    EXPECT_TRUE(Promises::Duration(previous, *host, 0.0f, true) == previous);
    EXPECT_TRUE(Promises::Duration(previous, *host, -1.0f, false) == previous);
    EXPECT_FALSE(Promises::Duration(previous, *host, 0.5f, false) == previous);
}

TEST_F(PromisesTest, DurationIsADelayAfterThePreviousStep)
{
    Engine::Promise<> previous;
    Engine::Promise<> chain = Promises::Duration(previous, *host, 0.2f, true);
    Frames(20); // longer than the delay: it only starts once `previous` resolves
    EXPECT_TRUE(chain.IsPending());
    previous.Resolve();
    // 0.2 s is 10 frames of 0.02 s, counted from the resolve; the 20 frames already run must not
    // shorten it.
    EXPECT_NEAR(FramesUntil([&] { return !chain.IsPending(); }), 10, 1);
}

TEST_F(PromisesTest, ARejectionTravelsThroughTheWaits)
{
    Engine::Promise<> previous;
    std::string message;
    Promises::Duration(Promises::WaitFrames(previous, *host, 2), *host, 1.0f, true)
        .Catch([&](const Engine::PromiseError& error) { message = std::string(error.Message()); });
    previous.Reject("Screen Main is still animating.");
    // The message passes both waits without a single frame being run.
    EXPECT_EQ(message, "Screen Main is still animating.");
}

TEST_F(PromisesTest, AContextGoneBeforeTheWaitStartsLeavesTheChainPending)
{
    TestSupport::FailureRecorder failures;
    Engine::Promise<> previous;
    Engine::Promise<> frames = Promises::WaitFrames(previous, *host, 1);
    Engine::Promise<> delay = Promises::Duration(previous, *host, 0.1f, false);
    world.Destroy(host->Owner());
    // One frame lets the destruction take effect before the earlier step resolves.
    Frames(1);
    previous.Resolve();
    // 20 frames are 0.4 s, longer than both waits, so the chains are truly abandoned and not
    // merely late.
    Frames(20);
    EXPECT_TRUE(frames.IsPending());
    EXPECT_TRUE(delay.IsPending());
    EXPECT_TRUE(failures.messages.empty());
}

} // namespace
