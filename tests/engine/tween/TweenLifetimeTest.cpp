/*
 * Checks the ways a tween can end: by a kill, by completion, by the death of its linked target,
 * from inside a callback, or together with its manager. The tests start tweens on local variables,
 * advance time with Step, then compare the values, the handle's state and the recorded order of
 * callbacks. Most tweens here are linear, so a value mid-way is elapsed time over duration. The
 * accessors hold references to locals, so those locals have to outlive the updates that touch
 * them.
 */
#include "TweenTestSupport.h"

#include <memory>

namespace
{

using Engine::ELoop;
using Engine::Tween;
using Engine::TweenTarget;
using TweenTest::TweenFixture;

class TweenLifetimeTest : public TweenFixture
{
protected:
    // Filled in the order the callbacks of Recorded run, so one comparison of the whole vector
    // checks both their order and their number.
    std::vector<std::string> calls;

    // The name is captured by copy because the callbacks run after this call has returned. The
    // float is held by reference, so the caller keeps it alive while the tween can still write to
    // it.
    Tween Recorded(float& value, float end, float duration, const std::string& name)
    {
        return Linear(value, end, duration)
            .OnComplete([this, name] { calls.push_back(name + ".complete"); })
            .OnKill([this, name] { calls.push_back(name + ".kill"); });
    }
};

TEST_F(TweenLifetimeTest, KillWithoutCompletingStopsWhereItIs)
{
    float value = 0.0f;
    Tween tween = Recorded(value, 1.0f, 1.0f, "a");
    Step(0.25f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // A further second would finish a tween that was still running, so the value resting at 0.25
    // shows the kill took hold.
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.kill"}));
}

TEST_F(TweenLifetimeTest, KillWithCompletionJumpsToTheEnd)
{
    float value = 0.0f;
    // The odd loop count decides the result: the loops run 0 to 1, 1 to 0 and 0 to 1. With two
    // loops the tween would end back at 0.
    Tween tween = Recorded(value, 1.0f, 1.0f, "a").SetLoops(3, ELoop::Yoyo);
    Step(0.25f);
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f) << "three yoyo loops end at the end value";
    EXPECT_EQ(calls, (std::vector<std::string>{"a.complete", "a.kill"}));
    tween.Kill(true); // a dead handle does nothing
    tween.Complete();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenLifetimeTest, CompletingBeforeTheFirstUpdateReadsTheStartThenEnds)
{
    float value = 3.0f;
    // No Step comes before or after, so Complete itself has to write the end value and run both
    // callbacks before it returns.
    Recorded(value, 1.0f, 1.0f, "a").Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.complete", "a.kill"}));
}

TEST_F(TweenLifetimeTest, CompletingAnEndlessTweenEndsItsCurrentLoop)
{
    float value = 0.0f;
    Tween tween = Linear(value, 1.0f, 1.0f).SetLoops(-1, ELoop::Yoyo);
    int done = 0;
    tween.OnComplete([&] { ++done; });
    // The first loop took the value to 1 and a quarter of the next brought it back to 0.75.
    // Completing finishes that backward loop, hence 0 and not 1.
    Step(1.25f); // loop 1 runs backwards
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifetimeTest, NaturalCompletionInvalidatesTheHandleBeforeCallbacks)
{
    float value = 0.0f;
    // Declared ahead of the assignment so the callback can capture it by reference and query the
    // real handle when it runs.
    Tween tween;
    // Starts as true so that a callback that never ran would fail the check below.
    bool activeInside = true;
    tween = Linear(value, 1.0f, 0.5f).OnComplete([&] { activeInside = tween.IsActive(); });
    Step(0.5f);
    EXPECT_FALSE(activeInside);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Duration(), 0.0f);
}

TEST_F(TweenLifetimeTest, OptionsOnADeadHandleAreReported)
{
    float value = 0.0f;
    Tween tween = Linear(value, 1.0f, 0.1f);
    tween.Kill();
    tween.SetEase(Engine::EEase::InQuad);
    // The fixture's failure handler stores the message instead of aborting. This has to be an
    // ASSERT because the next line indexes the vector.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no longer active"), std::string::npos);
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    EXPECT_EQ(failures.size(), 1u) << "killing nothing is not a misuse";
}

TEST_F(TweenLifetimeTest, KillAndCompleteByTarget)
{
    // The addresses of these ints serve as link targets; the tweens themselves write to the
    // floats.
    int camera = 0;
    int other = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Recorded(a, 1.0f, 1.0f, "a").SetLink(TweenTarget::Unguarded(&camera));
    Recorded(b, 1.0f, 1.0f, "b").SetLink(TweenTarget::Unguarded(&camera));
    Tween keep = Recorded(c, 1.0f, 1.0f, "c").SetLink(TweenTarget::Unguarded(&other));
    Step(0.5f);
    EXPECT_TRUE(tweens.IsTweening(&camera));

    EXPECT_EQ(tweens.CompleteTweensOf(&camera), 2);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(&camera));
    EXPECT_TRUE(keep.IsActive());
    // Each tween runs its complete and kill callbacks before the next tween is finished, in
    // creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.complete", "a.kill", "b.complete", "b.kill"}));

    calls.clear();
    EXPECT_EQ(tweens.KillTweensOf(&other), 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.kill"}));
    EXPECT_EQ(tweens.KillTweensOf(&other), 0);
    EXPECT_EQ(tweens.KillTweensOf(nullptr), 0);
}

TEST_F(TweenLifetimeTest, TargetDestroyedMidTweenDiesSilently)
{
    struct Widget
    {
        float alpha = 0.0f;
    };
    auto widget = std::make_unique<Widget>();
    // The link watches this token through a weak_ptr, so resetting it marks the widget as dead
    // without the tween sharing ownership of anything.
    auto token = std::make_shared<int>(0);
    // Kept as a lookup key for after the widget is gone. The accessors dereference it, so they
    // must not run from then on.
    Widget* raw = widget.get();
    int writes = 0;
    int updates = 0;
    Tween tween = tweens
                      .To<float>([raw] { return raw->alpha; },
                                 [raw, &writes](const float& v)
                                 {
                                     raw->alpha = v;
                                     ++writes;
                                 },
                                 1.0f, 1.0f)
                      .SetLink(TweenTarget::Guarded(raw, std::weak_ptr<const void>(token)))
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([this] { calls.push_back("complete"); })
                      .OnKill([this] { calls.push_back("kill"); });
    Step(0.25f);
    EXPECT_EQ(writes, 1);

    // The object goes away between frames (as the deferred destruction does).
    token.reset();
    widget.reset();
    // The dead target stops counting at once, before another update has run.
    EXPECT_FALSE(tweens.IsTweening(raw));
    Step(0.25f);
    EXPECT_EQ(writes, 1) << "no write into the destroyed object";
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(calls.empty()) << "no callback after the target died";
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetimeTest, TargetDeathWinsOverKillWithCompletion)
{
    bool alive = true;
    float value = 0.0f;
    Tween tween =
        Recorded(value, 1.0f, 1.0f, "a").SetLink(TweenTarget::Guarded(&value, [&] { return alive; }));
    Step(0.5f);
    alive = false;
    // With a live target this would write 1.0 and record both callbacks. The guard's answer comes
    // first, so the value stays at 0.5 and the log stays empty.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenLifetimeTest, CallbacksMayKillAndCreateTweens)
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    Tween later = Recorded(b, 1.0f, 2.0f, "b");
    Tween self;
    // Kills a tween updated after it, kills itself from its own update and
    // creates a new one; none of that may disturb the loop.
    self = Linear(a, 1.0f, 1.0f)
               .OnUpdate(
                   [&]
                   {
                       // The first step leaves a at 0.25 and returns here; the second brings it to
                       // 0.5 and runs the kills.
                       if (a < 0.5f)
                           return;
                       later.Kill();
                       self.Kill(true);
                       Linear(c, 1.0f, 1.0f);
                   });
    Recorded(d, 1.0f, 0.5f, "d").OnComplete([&] { tweens.KillAll(); });
    Step(0.25f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 1.0f) << "completed from inside its own update";
    // This tween was created first and has taken both steps before it is killed: 0.5 s of its 2 s
    // gives 0.25.
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    // d's completion killed everything still alive, c included.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // If the tween on c had survived, this step would move it to 0.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(c, 0.0f);
}

TEST_F(TweenLifetimeTest, ACompletionCallbackMayCompleteTweensOfItsOwnTarget)
{
    int node = 0;
    float a = 0.0f;
    float b = 0.0f;
    int aDone = 0;
    Linear(b, 1.0f, 1.0f).SetLink(TweenTarget::Unguarded(&node));
    Linear(a, 1.0f, 0.5f)
        .SetLink(TweenTarget::Unguarded(&node))
        .OnComplete(
            [&]
            {
                ++aDone;
                // The finishing tween is linked to the same node, so this call could reach it
                // again. A count of 1 shows it is not completed twice, while b jumps from 0.5 to
                // its end.
                tweens.CompleteTweensOf(&node);
            });
    Step(0.5f);
    EXPECT_EQ(aDone, 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenLifetimeTest, AThrowingCallbackKillsOnlyItsTween)
{
    float a = 0.0f;
    float b = 0.0f;
    Tween broken = Linear(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    Linear(b, 1.0f, 1.0f);
    // The exception must not leave the update: Step returns normally and the second tween still
    // gets its half second.
    Step(0.5f);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenLifetimeTest, HandlesOutliveTheirManager)
{
    Tween tween;
    float value = 0.0f;
    {
        Engine::TweenManager local;
        tween = local.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    // The manager is already destroyed, so the handle has to notice that without reaching into it.
    // The value is still 0 because no update ever ran.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenLifetimeTest, SlotsAreReusedWithANewGeneration)
{
    float value = 0.0f;
    Tween first = Linear(value, 1.0f, 0.1f);
    first.Kill();
    // Gives the manager one update without moving time, between the kill and the tween expected to
    // take over the slot.
    Step(0.0f);
    Tween second = Linear(value, 1.0f, 0.1f);
    // Sharing the index is what gives the checks below their meaning: the stale handle names the
    // same slot and must still be told apart.
    EXPECT_EQ(first.Id().index, second.Id().index);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    first.Kill();
    EXPECT_TRUE(second.IsActive()) << "a stale handle cannot touch the slot's new tween";
}

} // namespace
