/*
 * Checks a timer component by stepping a headless runtime in 0.02 s frames and watching its two
 * completion signals, the promise returned by Play and the Finish event. A run ends when the
 * counted time reaches the duration or when Complete is called; its promise resolves first and
 * Finish follows. Pause keeps the counted time, Stop clears it, and in both cases the next Play
 * hands out a new promise. Expected frame counts are the duration divided by 0.02, with some
 * tolerance.
 */
#include "library/Miscellaneous/Controller/Timer.h"

#include "library/Miscellaneous/FlowFixture.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using FlowTest::FlowFixture;
using LibraryOrlix::Miscellaneous::Controller::Timer;

class TimerTest : public FlowFixture
{
protected:
    // The timer sits on its own object, apart from the fixture's host, so a test can copy or
    // destroy it without touching anything else.
    TimerTest() { timer = world.CreateObject("timer").AddComponent<Timer>(); }

    Timer* timer = nullptr;
};

TEST_F(TimerTest, CompletesAfterItsDurationResolvingThenRaisingFinish)
{
    std::vector<std::string> order;
    Engine::ScopedConnection finish = timer->Finish.Subscribe([&] { order.push_back("finish"); });
    timer->SetDuration(0.5f);
    Engine::Promise<> run = timer->Play();
    run.Then([&] { order.push_back("promise"); });
    EXPECT_TRUE(timer->IsPlaying());
    // Play during a run joins it instead of restarting it, so callers can safely chain on either
    // returned promise.
    EXPECT_TRUE(timer->Play() == run) << "playing: the same promise";

    const int frames = FramesUntil([&] { return !run.IsPending(); });
    // 0.5 s at 0.02 s a frame is 25 frames; the tolerance of one covers the starting frame and
    // rounding in the summed time.
    EXPECT_NEAR(frames, 25, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"promise", "finish"}));
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_EQ(timer->CurrentTime(), 0.0f);
}

TEST_F(TimerTest, ANonPositiveDurationCompletesInsidePlay)
{
    int finished = 0;
    Engine::ScopedConnection finish = timer->Finish.Subscribe([&] { ++finished; });
    timer->SetDuration(0.0f);
    // No frame runs in this test, so both the resolution and Finish must have happened before Play
    // returned.
    EXPECT_TRUE(timer->Play().IsResolved());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer->IsPlaying());
}

TEST_F(TimerTest, ScaledTimeFollowsTheTimeScaleAndUnscaledDoesNot)
{
    time.SetTimeScale(0.05f);
    timer->SetDuration(1.0f);
    Engine::Promise<> scaled = timer->Play();
    const int scaledFrames = FramesUntil([&] { return !scaled.IsPending(); });

    timer->SetScaledTime(false);
    Engine::Promise<> unscaled = timer->Play();
    const int unscaledFrames = FramesUntil([&] { return !unscaled.IsPending(); });

    EXPECT_NEAR(unscaledFrames, 50, 1);
    // At scale 0.05 a frame adds only 0.001 s, so 1 s takes about 1000 frames against 50 unscaled.
    // One frame of error in the unscaled count becomes 20 here, hence the wider tolerance.
    EXPECT_NEAR(scaledFrames, 20 * unscaledFrames, 20 * 2) << "twenty times longer in real time";
}

TEST_F(TimerTest, PauseHoldsTheCountAndPlayWhilePausedStartsANewPromise)
{
    timer->SetDuration(1.0f);
    Engine::Promise<> first = timer->Play();
    Frames(11); // the first frame starts the component
    const float counted = timer->CurrentTime();
    // Ten counting frames give about 0.2 s; the bound of 0.15 leaves room for rounding and for the
    // starting frame.
    EXPECT_GT(counted, 0.15f);
    timer->Pause();
    EXPECT_FALSE(timer->IsPlaying());
    Frames(10);
    EXPECT_EQ(timer->CurrentTime(), counted);

    Engine::Promise<> second = timer->Play();
    // A paused timer is not playing, so Play takes the path that makes a new promise, yet it keeps
    // the counted time. Resume is the call to use when the first promise must still resolve.
    EXPECT_FALSE(second == first);
    Frames(1);
    EXPECT_GT(timer->CurrentTime(), counted) << "counting goes on from the paused time";
    FramesUntil([&] { return !second.IsPending(); });
    EXPECT_TRUE(second.IsResolved());
    EXPECT_TRUE(first.IsPending()) << "the run left by Play-while-paused never resolves";

    // Pause and Resume do nothing when idle.
    timer->Resume();
    EXPECT_FALSE(timer->IsPlaying());
}

TEST_F(TimerTest, StopThenPlayStartsFromZeroWithANewPromise)
{
    timer->SetDuration(1.0f);
    Engine::Promise<> first = timer->Play();
    Frames(10);
    timer->Stop();
    EXPECT_EQ(timer->CurrentTime(), 0.0f);
    EXPECT_FALSE(timer->IsPlaying());
    timer->Resume(); // stopped is idle: no effect
    Frames(5);
    EXPECT_EQ(timer->CurrentTime(), 0.0f);

    Engine::Promise<> second = timer->Play();
    EXPECT_FALSE(second == first);
    // A full 50 frames shows that the count began again at zero; keeping the ten frames from
    // before Stop would leave only about 40.
    EXPECT_NEAR(FramesUntil([&] { return !second.IsPending(); }), 50, 1);
    EXPECT_TRUE(first.IsPending());
}

TEST_F(TimerTest, CompleteBeforePlayIsReported)
{
    TestSupport::FailureRecorder failures;
    int finished = 0;
    Engine::ScopedConnection finish = timer->Finish.Subscribe([&] { ++finished; });
    timer->Complete();
    EXPECT_TRUE(failures.Saw("before Play()"));
    EXPECT_EQ(finished, 0);
}

TEST_F(TimerTest, CompleteOnceTheRunHasSettledIsReportedAndDoesNothing)
{
    // A skip button pressed after the timer ran out, or pressed twice.
    struct Case
    {
        const char* name;
        float duration;
        std::function<void()> finishRun;
    };
    const Case cases[] = {
        {"ran out", 0.1f, [this] { Frames(10); }},
        {"completed by hand", 5.0f, [this] { timer->Complete(); }},
        {"zero duration", 0.0f, [] {}},
    };
    // Each case ends its run in another way: five of the ten frames cover 0.1 s, Complete cuts a 5
    // s run short, and a zero duration has already ended inside Play.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::FailureRecorder failures;
        int finished = 0;
        // The handler refers to this pass's local counter, so the connection must end with the
        // pass; otherwise later passes would call it with a dead reference.
        Engine::ScopedConnection finish = timer->Finish.Subscribe([&] { ++finished; });
        timer->SetDuration(c.duration);
        Engine::Promise<> run = timer->Play();
        c.finishRun();
        ASSERT_TRUE(run.IsResolved());
        ASSERT_EQ(finished, 1);
        EXPECT_TRUE(failures.messages.empty());

        timer->Complete();
        EXPECT_EQ(finished, 1) << "no second Finish";
        EXPECT_TRUE(failures.Saw("already finished")) << "reported, not resolved a second time";
        EXPECT_FALSE(failures.Saw("settled"));
    }
}

TEST_F(TimerTest, CompleteWhilePausedOrAfterStopFinishesThePendingRun)
{
    int finished = 0;
    Engine::ScopedConnection finish = timer->Finish.Subscribe([&] { ++finished; });
    timer->SetDuration(1.0f);
    Engine::Promise<> paused = timer->Play();
    Frames(5);
    timer->Pause();
    timer->Complete();
    EXPECT_TRUE(paused.IsResolved());

    // This Play follows a completed run, so it starts a fresh one. Stop leaves its promise
    // pending, which is why Complete can still settle it.
    Engine::Promise<> stopped = timer->Play();
    timer->Stop();
    timer->Complete();
    EXPECT_TRUE(stopped.IsResolved());
    EXPECT_EQ(finished, 2);
}

TEST_F(TimerTest, FinishHandlersThatDriveTheTimerAgain)
{
    TestSupport::FailureRecorder failures;
    timer->SetDuration(0.1f);

    // Completing again from Finish: refused once, not a loop.
    int finished = 0;
    Engine::ScopedConnection again = timer->Finish.Subscribe(
        [&]
        {
            ++finished;
            timer->Complete();
        });
    Engine::Promise<> first = timer->Play();
    Frames(10);
    EXPECT_TRUE(first.IsResolved());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(failures.Saw("already finished"));
    again.Disconnect();

    // Restarting from the promise and from Finish: each run finishes once.
    finished = 0;
    int restarts = 0;
    // The handler plays again after the first and second finish but not the third, so one outside
    // Play gives three runs. At about five frames each, they fit in the 30 frames below.
    Engine::ScopedConnection restart = timer->Finish.Subscribe(
        [&]
        {
            ++finished;
            if (++restarts < 3)
                timer->Play();
        });
    Engine::Promise<> run = timer->Play();
    run.Then([&] { EXPECT_FALSE(timer->IsPlaying()) << "idle while the promise's steps run"; });
    Frames(30);
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(timer->IsPlaying());

    // Completing from a step of the run being completed: one Finish.
    timer->Play().Then([&] { timer->Complete(); });
    // Resolving the promise runs the step, which calls Complete again before this outer call has
    // raised Finish. The count must rise from 3 to 4, not to 5.
    timer->Complete();
    EXPECT_EQ(finished, 4);
    // With the counter reset, the last Finish also calls Play on an object already marked for
    // destruction; that run never gets to finish, so the count stops at 5.
    restarts = 0;

    // A step that destroys the timer's object: the Finish that follows still
    // runs, and the object goes at the flush.
    Engine::Ref<Engine::GameObject> owner = timer->Owner().GetRef();
    timer->Play().Then([&] { world.Destroy(*owner); });
    Frames(10);
    EXPECT_EQ(finished, 5);
    EXPECT_FALSE(owner.IsValid());
}

TEST_F(TimerTest, ACopyDoesNotShareTheRun)
{
    timer->SetDuration(0.3f);
    timer->SetScaledTime(false);
    Engine::Promise<> run = timer->Play();
    // The copy is made in the middle of a run, when sharing would show: it takes over the duration
    // and the time mode but starts idle and makes its own promise.
    Timer* copy = world.Instantiate(timer->Owner())->GetComponent<Timer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Duration(), 0.3f);
    EXPECT_FALSE(copy->ScaledTime());
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_FALSE(copy->Play() == run);
}

} // namespace
