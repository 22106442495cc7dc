/*
 * Drives routines and delayed calls through a real runtime and checks in which frame, or after how
 * much time, each one resumes. The tests start them on a single host component, step frames by
 * hand, and read back what the coroutines write through pointers to the test's own locals. Those
 * locals must therefore live as long as a routine may still write to them. Other cases cover what
 * ends a routine early: its host being deactivated or destroyed, or a delayed call being cancelled
 * by name.
 */
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

namespace
{

class Host final : public Engine::Component
{
    VL_COMPONENT(Host)
};

class RoutineTest : public ::testing::Test
{
protected:
    RoutineTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.01f);
        host = world.CreateObject("host").AddComponent<Host>();
    }

    void Frames(int count)
    {
        // The fixed delta set in the constructor moves time on by 0.01 s per pass, although the
        // argument is zero.
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    std::uint64_t Frame() { return runtime.GetTime().FrameCount(); }

    Engine::Runtime runtime;
    // Bound to an object inside runtime, so runtime has to be declared first.
    Engine::World& world = runtime.GetWorld();
    Host* host = nullptr;
};

Engine::Routine WaitThenMark(int frames, std::uint64_t* resumedAt, const Engine::Time* time)
{
    co_await Engine::WaitFrames(frames);
    *resumedAt = time->FrameCount();
}

TEST_F(RoutineTest, FrameWaitsResumeExactlyThatManyFramesLater)
{
    // Moves the frame counter off zero; otherwise zero could equal startedAt just by keeping its
    // initial value.
    Frames(2);
    std::uint64_t three = 0, zero = 0;
    const std::uint64_t startedAt = Frame();
    host->StartRoutine(WaitThenMark(3, &three, &runtime.GetTime()));
    host->StartRoutine(WaitThenMark(0, &zero, &runtime.GetTime()));
    EXPECT_EQ(zero, startedAt) << "a wait of 0 frames resumes inside the call";
    Frames(2);
    EXPECT_EQ(three, 0u);
    Frames(1);
    EXPECT_EQ(three, startedAt + 3);
}

Engine::Routine Steps(std::vector<std::string>* log)
{
    log->push_back("first step");
    co_await Engine::WaitNextFrame();
    log->push_back("second step");
    co_await Engine::WaitEndOfFrame();
    log->push_back("end of frame");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEndOfFrameComesAfterLateUpdate)
{
    std::vector<std::string> log;
    runtime.SetStageHook(
        [](Engine::Runtime::EStage stage, void* user)
        {
            if (stage == Engine::Runtime::EStage::AfterLateUpdate)
                static_cast<std::vector<std::string>*>(user)->push_back("late");
        },
        &log);
    host->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
    Frames(1);
    // The hook holds a pointer to the local log while the fixture's runtime outlives it, so it is
    // detached before log goes away.
    runtime.SetStageHook(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first step", "second step", "late", "end of frame"}));
}

Engine::Routine Until(bool* flag, bool* done)
{
    // Captures the pointer and not the value, so each poll sees what the test wrote last.
    co_await Engine::WaitUntil([flag] { return *flag; });
    *done = true;
}

TEST_F(RoutineTest, ConditionIsPolledOncePerFrame)
{
    bool flag = true, done = false;
    host->StartRoutine(Until(&flag, &done));
    EXPECT_TRUE(done) << "already true: no suspension";

    flag = false;
    done = false;
    host->StartRoutine(Until(&flag, &done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

Engine::Routine Forever(int* steps)
{
    // Counts before it waits: one step inside StartRoutine, then one per frame, so two frames give
    // 1 + 2 = 3.
    for (;;)
    {
        ++*steps;
        co_await Engine::WaitNextFrame();
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirHost)
{
    int steps = 0;
    host->StartRoutine(Forever(&steps));
    Frames(2);
    EXPECT_EQ(steps, 3);

    host->Owner().SetActive(false);
    Frames(2);
    EXPECT_EQ(steps, 3) << "deactivation stops routines";
    host->Owner().SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 3) << "and they do not come back";

    host->StartRoutine(Forever(&steps));
    // The new routine has already taken its first step, 3 to 4. Destroying the host must stop it
    // before the next frame adds a fifth.
    world.Destroy(host->Owner());
    Frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatIgnoresActivationStopsOnlyWithItsHostsDestruction)
{
    int steps = 0;
    int plain = 0;
    world.Routines().StartIgnoringActivation(host->Id(), Forever(&steps));
    host->StartRoutine(Forever(&plain));
    // No frame has run yet, so plain stays at its first step while steps goes on to 1 + 2 = 3.
    host->Owner().SetActive(false);
    Frames(2);
    EXPECT_EQ(steps, 3) << "runs on while its host is inactive";
    EXPECT_EQ(plain, 1) << "beside one that stopped";
    host->Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(steps, 4);

    world.Destroy(host->Owner());
    Frames(2);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Engine::Routine Timed(float seconds, bool scaled, double* doneAt, const Engine::Time* time)
{
    if (scaled)
        co_await Engine::WaitSeconds(seconds);
    else
        co_await Engine::WaitSecondsUnscaled(seconds);
    *doneAt = time->UnscaledTime();
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaitsOnly)
{
    runtime.GetTime().SetTimeScale(0.05f);
    // -1 marks a wait that has not ended, which fails both checks below.
    double scaledDone = -1.0, unscaledDone = -1.0;
    host->StartRoutine(Timed(0.1f, true, &scaledDone, &runtime.GetTime()));
    host->StartRoutine(Timed(0.1f, false, &unscaledDone, &runtime.GetTime()));
    // Game time grows by 0.01 * 0.05 = 0.0005 s per frame, so 0.1 s takes 200 frames; the unscaled
    // wait takes about 10. The tolerance is slightly more than one frame, which absorbs rounding.
    Frames(400); // 4 s of real time at 0.01 s per frame
    EXPECT_NEAR(unscaledDone, 0.1, 0.011);
    EXPECT_NEAR(scaledDone, 2.0, 0.011) << "0.1 s of game time at 0.05 is 2 s of real time";
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndAreCancelledByName)
{
    std::vector<std::string> calls;
    host->Invoke("Shoot", 0.05f, [&] { calls.push_back("shoot a"); });
    host->Invoke("Shoot", 0.08f, [&] { calls.push_back("shoot b"); });
    host->Invoke("Reload", 0.05f, [&] { calls.push_back("reload"); });
    EXPECT_TRUE(host->IsInvoking("Shoot"));
    // Six frames reach 0.06 s, past both 0.05 s delays but short of the 0.08 s one.
    Frames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"shoot a", "reload"}));
    // "shoot a" has already run, so this acts on "shoot b"; the ten frames below go well past its
    // due time.
    host->CancelInvoke("Shoot");
    EXPECT_FALSE(host->IsInvoking("Shoot"));
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"shoot a", "reload"}))
        << "both pending calls of a name cancelled";

    host->Owner().SetActive(false);
    host->Invoke("WhileHidden", 0.01f, [&] { calls.push_back("hidden"); });
    Frames(2);
    EXPECT_EQ(calls.back(), "hidden") << "delayed calls keep running on inactive objects";

    host->Invoke("Never", 0.01f, [&] { calls.push_back("never"); });
    world.Destroy(host->Owner());
    Frames(3);
    EXPECT_EQ(calls.back(), "hidden");
}

} // namespace
