/*
 * Exercises sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * unit. Tests build a sequence, advance it in small steps and compare both the tweened values and
 * a log of callback names with times. The log order matters as much as the times, since several
 * callbacks often fall in the same step. A sequence is still open for building until its first
 * update, and afterwards it is locked.
 */
#include "TweenTestSupport.h"

#include <fmt/format.h>

namespace
{

using Engine::ELoop;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenTarget;
using TweenTest::TweenFixture;

class SequenceTest : public TweenFixture
{
protected:
    std::vector<std::string> log;
    // Test time in seconds, used to stamp log entries. It is advanced separately from the tweens,
    // so calling Step directly leaves it unchanged.
    float clock = 0.0f;

    // Runs in 10 ms steps so logged times are exact to the step.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest count; plain truncation could lose a step when the
        // division lands just under a whole number.
        const int steps = static_cast<int>(seconds / 0.01f + 0.5f);
        for (int i = 0; i < steps; ++i)
        {
            // The clock moves before the update, so a callback is stamped with the end of the step
            // in which it fires. Something due at time 0 is therefore logged at 0.01.
            clock += 0.01f;
            Step(0.01f);
        }
    }
    std::function<void()> Mark(const std::string& name)
    {
        // The name is copied because the callback outlives this call, while the clock is read
        // through the fixture when the callback fires.
        return [this, name] { log.push_back(fmt::format("{}@{:.2f}", name, clock)); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackTimings)
{
    // The shape of the HUD's fever-bar pop: two steps together, a pause, two
    // more together, then a callback.
    float container = 0.0f;
    float bar = 0.0f;
    Sequence s = tweens.CreateSequence();
    // Append starts a step at the current end of the timeline, and Join starts one together with
    // the step before it. The first pair runs from 0 to 0.3, the second starts at 0.35 after the
    // pause.
    s.Append(Linear(container, 1.0f, 0.3f).OnComplete(Mark("container1")))
        .Join(Linear(bar, 1.4f, 0.3f).OnComplete(Mark("bar1")))
        .AppendInterval(0.05f)
        .Append(Linear(container, 2.0f, 0.4f).OnComplete(Mark("container2")))
        .Join(Linear(bar, 1.0f, 0.3f).OnComplete(Mark("bar2")))
        .AppendCallback(Mark("callback"))
        .OnComplete(Mark("sequence"));
    // The longer member of each pair counts: 0.3 + 0.05 + 0.4 = 0.75.
    EXPECT_NEAR(s.Duration(), 0.75f, 1e-6f);

    Run(0.15f);
    EXPECT_NEAR(container, 0.5f, 1e-4f);
    EXPECT_NEAR(bar, 0.7f, 1e-4f);
    Run(0.2f); // 0.35: in the interval
    EXPECT_FLOAT_EQ(container, 1.0f);
    EXPECT_FLOAT_EQ(bar, 1.4f);
    Run(0.2f); // 0.55: second pair 0.2 s in; starts captured at 0.35
    EXPECT_NEAR(container, 1.5f, 1e-4f);
    EXPECT_NEAR(bar, 1.4f - 0.4f * (0.2f / 0.3f), 1e-4f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(container, 2.0f);
    EXPECT_FLOAT_EQ(bar, 1.0f);
    // The second bar tween ends at 0.35 + 0.3 = 0.65, ahead of the container it was joined to. At
    // 0.75 the step's own completion comes first, then the appended callback, then the sequence's
    // completion.
    EXPECT_EQ(log, (std::vector<std::string>{"container1@0.30", "bar1@0.30", "bar2@0.65", "container2@0.75",
                                             "callback@0.75", "sequence@0.75"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertAndInsertCallbackPlaceStepsAtTimes)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence s = tweens.CreateSequence();
    // Insert takes an absolute time and may overlap other steps. The inserted tween ends at 0.5 +
    // 1.0, which stretches the duration to 1.5; the callbacks are added out of time order but fire
    // by time.
    s.Append(Linear(a, 1.0f, 1.0f))
        .Insert(0.5f, Linear(b, 1.0f, 1.0f).OnComplete(Mark("b")))
        .InsertCallback(0.25f, Mark("quarter"))
        .InsertCallback(0.0f, Mark("start"));
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-6f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(0.5f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.01", "quarter@0.25", "b@1.50"}));
}

TEST_F(SequenceTest, StepsOnOneValueChainFromWhereThePreviousEnded)
{
    float angle = 0.0f;
    Sequence s = tweens.CreateSequence();
    angle = 5.0f;
    // Both steps drive the same variable. The first runs from 0 to 10 and the second from 10 to
    // -10, so 1.5 s gives 0. Had starts been captured while building, the second step would run
    // from 5 and give -2.5.
    s.Append(Linear(angle, 10.0f, 1.0f)).Append(Linear(angle, -10.0f, 1.0f));
    angle = 0.0f; // the first step reads its start when the sequence plays
    Run(1.5f);
    EXPECT_NEAR(angle, 0.0f, 1e-3f) << "second step halfway from 10 to -10";
}

TEST_F(SequenceTest, AnIntervalOnlySequenceIsATimer)
{
    int done = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.5f).SetUnscaled().OnComplete([&] { ++done; });
    // Scaled time stands still, so progress can come only from the unscaled setting. The 30th
    // frame reaches the 0.5 s, the 29th falls just short.
    timeScale = 0.0f;
    Frames(29);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, CompleteRunsEveryRemainingStepAndCallbackInOrder)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f).OnComplete(Mark("a")))
        .AppendCallback(Mark("middle"))
        .Append(Linear(b, 2.0f, 1.0f).OnComplete(Mark("b")))
        .OnComplete(Mark("sequence"))
        .OnKill(Mark("killed"));
    Run(0.5f);
    // Completing jumps to the end inside this call, so the clock stays at 0.50 for the whole log.
    // The second tween never got an update of its own, yet still reaches its end value, and the
    // kill callback follows the completion.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a@0.50", "middle@0.50", "b@0.50", "sequence@0.50", "killed@0.50"}));
}

TEST_F(SequenceTest, KillStopsEveryStep)
{
    float a = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f).OnComplete(Mark("a"))).AppendCallback(Mark("end"));
    Run(0.5f);
    // Unlike Complete, Kill leaves the value where it was and skips the remaining callbacks.
    s.Kill();
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, RestartLoopsReplayStepsAndCallbacks)
{
    float a = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Mark("begin")).Append(Linear(a, 1.0f, 0.5f)).SetLoops(2);
    // This is 0.25 s into the second loop, half of a 0.5 s step. The value is 0.5 again because
    // the step replays from 0, not from the 1 it had reached.
    Run(0.75f);
    EXPECT_NEAR(a, 0.5f, 1e-4f) << "restarted from the step's start value";
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // The loop boundary is crossed within the step that ends at 0.50, so the second callback
    // carries that time and not 0.51.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0.01", "begin@0.50"}));
}

TEST_F(SequenceTest, AZeroLengthStepAppliesOnceEachTimeTheSequencePassesIt)
{
    // An instant snap inside a longer tween of the same value: the snap
    // holds only until the longer tween moves on.
    struct Case
    {
        const char* name;
        float at;    // where the snap is inserted
        float delay; // the snap's own delay
    };
    // Both cases put the snap at 0.5 s, once directly and once as 0.25 plus its own delay, so the
    // same expectations serve both.
    for (const Case c : {Case{"at 0.5", 0.5f, 0.0f}, Case{"at 0.25 with a 0.25 delay", 0.25f, 0.25f}})
    {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both passes, so the log and clock are reset or the second pass
        // would log times from 3.00 onwards.
        log.clear();
        clock = 0.0f;
        float x = 0.0f;
        Sequence s = tweens.CreateSequence();
        s.Insert(0.0f, Linear(x, 10.0f, 1.0f))
            .Insert(c.at, Linear(x, 100.0f, 0.0f).SetDelay(c.delay).OnComplete(Mark("snap")))
            .SetLoops(3);
        Run(0.49f);
        EXPECT_NEAR(x, 4.9f, 1e-3f);
        // Both steps write the value in this update. The long tween alone would give 5, so reading
        // 100 shows that the snap is applied after it.
        Run(0.01f);
        EXPECT_FLOAT_EQ(x, 100.0f) << "snapped at its time";
        Run(0.25f);
        EXPECT_NEAR(x, 7.5f, 1e-3f) << "the longer tween takes over again";
        Run(2.25f);
        EXPECT_EQ(log, (std::vector<std::string>{"snap@0.50", "snap@1.50", "snap@2.50"})) << "once per loop";
        EXPECT_FLOAT_EQ(x, 10.0f);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, AZeroLengthStepAtTheStartAppliesInEveryLoop)
{
    float x = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(x, 5.0f, 0.0f).OnComplete(Mark("reset"))).Append(Linear(x, 10.0f, 0.5f)).SetLoops(2);
    Run(0.01f);
    // One step does two things: the snap sets 5, then the following tween moves 0.01 / 0.5 = 2% of
    // the way to 10, giving 5.1.
    EXPECT_NEAR(x, 5.0f + 5.0f * 0.02f, 1e-3f);
    Run(0.49f);
    // The first loop ends at 10, but the same update enters the second loop and applies its snap,
    // so 10 is not what is left.
    EXPECT_FLOAT_EQ(x, 5.0f) << "the second loop starts at the snap again";
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"reset@0.01", "reset@0.50"}));
}

TEST_F(SequenceTest, AZeroLengthStepThatKillsItsSequenceStopsItThere)
{
    float x = 0.0f;
    float y = 0.0f;
    Sequence s = tweens.CreateSequence();
    // Three things are due at 0.2 s: the end of the first tween, the snap to 5 and the joined snap
    // of y. The kill comes from inside the second, so the update must stop there: y stays 0 and
    // the move to 9 never begins.
    s.Append(Linear(x, 1.0f, 0.2f))
        .Append(Linear(x, 5.0f, 0.0f).OnComplete([&s] { s.Kill(); }))
        .Join(Linear(y, 1.0f, 0.0f))
        .Append(Linear(x, 9.0f, 0.2f))
        .OnKill(Mark("killed"));
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f) << "nothing after the kill ran";
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"killed@0.20"}));
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f)).SetLoops(2, ELoop::Yoyo);
    // The timeline is 2 s forward and 2 s back. At 2.5 s it stands at position 1.5, with b half
    // done; at 3.5 s it stands at 0.5, with b undone and a halfway back.
    Run(2.5f); // backwards half a second from the end
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensKeepEaseDelayAndLoops)
{
    float a = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f).SetDelay(0.5f).SetLoops(2, ELoop::Yoyo));
    // The delay counts once and the loops twice: 0.5 + 2 * 0.5 = 1.5.
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-6f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Run(0.25f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f) << "on its way back";
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, ANestedStepWhoseTargetDiedIsSkipped)
{
    auto token = std::make_shared<int>(0);
    float a = 0.0f;
    float b = 0.0f;
    int aUpdates = 0;
    Sequence s = tweens.CreateSequence();
    // The link guards this one step through a weak pointer, so dropping the token ends the step
    // without ending the sequence around it.
    s.Append(Linear(a, 1.0f, 1.0f)
                 .SetLink(TweenTarget::Guarded(&a, std::weak_ptr<const void>(token)))
                 .OnUpdate([&] { ++aUpdates; }))
        .Join(Linear(b, 1.0f, 1.0f))
        .OnComplete(Mark("done"));
    Run(0.5f);
    const int before = aUpdates;
    token.reset();
    Run(0.5f);
    // Neither the value nor the update callback moves once the token is gone, although the
    // sequence still runs its full second.
    EXPECT_EQ(aUpdates, before);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 1.0f) << "the rest of the sequence plays on";
    EXPECT_EQ(log, (std::vector<std::string>{"done@1.00"}));
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsTarget)
{
    bool alive = true;
    float a = 0.0f;
    Sequence s = tweens.CreateSequence();
    // Here the link is on the sequence itself and the guard is a predicate, so a false result ends
    // the whole timeline.
    s.Append(Linear(a, 1.0f, 1.0f)).SetLink(TweenTarget::Guarded(&a, [&] { return alive; }));
    s.OnKill(Mark("kill"));
    Run(0.5f);
    alive = false;
    Run(0.1f);
    EXPECT_FALSE(s.IsActive());
    // A dead target ends the sequence silently: even the kill callback is not called.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tweens.KillTweensOf(&a) == 0);
}

TEST_F(SequenceTest, MisuseIsRefused)
{
    float a = 0.0f;
    Tween started = Linear(a, 1.0f, 1.0f);
    // One update is enough to make the tween count as playing, which is what bars it from being
    // nested.
    Step(0.1f);
    Sequence s = tweens.CreateSequence();
    s.Append(started);
    EXPECT_EQ(failures.size(), 1u) << "a playing tween cannot join a sequence";
    EXPECT_TRUE(started.IsActive());

    Tween nested = Linear(a, 1.0f, 1.0f);
    // Nesting hands the tween over: the caller's handle goes inactive, so appending it a second
    // time is reported as misuse.
    s.Append(nested);
    EXPECT_FALSE(nested.IsActive()) << "owned by the sequence now";
    s.Append(nested);
    EXPECT_EQ(failures.size(), 2u);

    s.Append(s);
    EXPECT_EQ(failures.size(), 3u);

    float b = 0.0f;
    s.Append(Linear(b, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_EQ(failures.size(), 4u) << "endless loops inside a sequence";
    // The refused appends added no time: 1 s from the nested tween plus 1 s from the endless one
    // cut to a single loop.
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6f) << "the endless tween was added as a single loop";

    Step(0.1f);
    s.AppendInterval(1.0f);
    EXPECT_EQ(failures.size(), 5u) << "locked once playing";
}

TEST_F(SequenceTest, SequencesNest)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence inner = tweens.CreateSequence();
    inner.Append(Linear(a, 1.0f, 0.5f)).AppendCallback(Mark("inner"));
    Sequence outer = tweens.CreateSequence();
    // The inner sequence occupies 0.25 to 0.75 of the outer one, so its tween is halfway at 0.5
    // and its closing callback fires at 0.75.
    outer.AppendInterval(0.25f).Append(inner).Append(Linear(b, 1.0f, 0.25f));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_NEAR(outer.Duration(), 1.0f, 1e-6f);
    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@0.75"}));
}

} // namespace
