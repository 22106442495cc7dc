/*
 * Checks where a tween stands at a given moment: under scaled and real time, after delays, across
 * loops, while paused and with no duration. Frames feeds the manager 60 updates per second and
 * applies timeScale to the scaled delta alone, while Step passes an exact delta. With linear
 * easing the expected value follows directly from the fraction of the current loop.
 */
#include "TweenTestSupport.h"

namespace
{

using Engine::ELoop;
using Engine::Tween;
using TweenTest::TweenFixture;

class TweenTimingTest : public TweenFixture
{
};

TEST_F(TweenTimingTest, SlowMotionSlowsScaledTweensOnly)
{
    // Thirty frames are 0.5 s of real time but 0.025 s of game time, which are the two values
    // expected first.
    timeScale = 0.05f;
    float scaled = 0.0f;
    float unscaled = 0.0f;
    int scaledDone = 0;
    int unscaledDone = 0;
    Linear(scaled, 1.0f, 1.0f).OnComplete([&] { ++scaledDone; });
    Linear(unscaled, 1.0f, 1.0f).SetUnscaled().OnComplete([&] { ++unscaledDone; });

    Frames(30);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    EXPECT_NEAR(scaled, 0.025f, 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_NEAR(scaled, 0.05f, 1e-4f);
    EXPECT_EQ(scaledDone, 0);

    // Paused game (time scale 0): scaled tweens freeze.
    timeScale = 0.0f;
    Frames(600);
    EXPECT_NEAR(scaled, 0.05f, 1e-4f);

    timeScale = 0.05f;
    // Together with the first 60 frames this makes 1200 frames of 0.05 / 60 s, one second of game
    // time. The 600 paused frames add nothing.
    Frames(1140);
    EXPECT_NEAR(scaled, 1.0f, 1e-3f);
    // Summing 1200 small steps can fall just short of the duration, so two more frames make sure
    // the end is reached before the exact checks.
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTimingTest, DefaultEasingIsOutQuad)
{
    float value = 0.0f;
    tweens.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    Step(0.5f);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTimingTest, DelayWaitsAndTheStartValueIsReadAfterIt)
{
    float value = 0.0f;
    Linear(value, 10.0f, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 4.0f; // changed during the delay: the tween starts from here
    Step(0.5f);   // 0.25 s into the tween
    // The update that ends the delay passes its surplus on to the tween: 0.25 + 0.5 - 0.5 = 0.25
    // s.
    EXPECT_NEAR(value, 4.0f + 6.0f * 0.25f, 1e-4f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTimingTest, FromToIgnoresTheCurrentValue)
{
    float value = 100.0f;
    // There is no getter to read a start from. Had the current 100 been used, the midpoint would
    // be 52 instead of 3.
    tweens.FromTo<float>([&](const float& v) { value = v; }, 2.0f, 4.0f, 1.0f).SetEase(Engine::EEase::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTimingTest, ZeroDurationLandsOnTheEndAtTheFirstUpdate)
{
    float value = 0.0f;
    int done = 0;
    Linear(value, 5.0f, 0.0f).OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(value, 0.0f) << "nothing happens before the first update";
    // An update of no length is enough, since there is no duration left to wait for.
    Step(0.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTimingTest, TweensMadeDuringAnUpdateStartAtTheNextOne)
{
    float first = 0.0f;
    float second = 0.0f;
    Linear(first, 1.0f, 0.5f).OnComplete([&] { Linear(second, 1.0f, 1.0f); });
    Step(0.5f);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, 0.0f) << "created inside this update: not advanced by it";
    Step(0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

struct LoopCase
{
    // A negative count means endless; 0 behaves like a single loop in the last case below.
    int loops;
    ELoop type;
    // Loops last one second in this test, so the whole part is the loop index and the fraction is
    // the place within it.
    float time;
    float expected;
};

TEST_F(TweenTimingTest, LoopsRestartAndYoyo)
{
    const LoopCase cases[] = {
        {3, ELoop::Restart, 0.25f, 0.25f}, {3, ELoop::Restart, 1.25f, 0.25f},
        {3, ELoop::Restart, 2.75f, 0.75f}, {3, ELoop::Restart, 9.0f, 1.0f},
        {3, ELoop::Yoyo, 0.5f, 0.5f},      {3, ELoop::Yoyo, 1.25f, 0.75f},
        {3, ELoop::Yoyo, 1.75f, 0.25f},    {3, ELoop::Yoyo, 2.25f, 0.25f},
        {3, ELoop::Yoyo, 9.0f, 1.0f},      {2, ELoop::Yoyo, 9.0f, 0.0f},
        {-1, ELoop::Yoyo, 10.25f, 0.25f},  {-1, ELoop::Yoyo, 11.25f, 0.75f},
        {-1, ELoop::Restart, 7.5f, 0.5f},  {0, ELoop::Yoyo, 9.0f, 1.0f},
    };
    for (const LoopCase& c : cases)
    {
        float value = 0.0f;
        Tween tween = Linear(value, 1.0f, 1.0f).SetLoops(c.loops, c.type);
        // Reach the time in frame-sized steps, as a game would.
        float t = 0.0f;
        // Stops short of the target so the closing step, at most one frame long, lands on c.time
        // itself.
        while (t + cFrame < c.time)
        {
            Step(cFrame);
            t += cFrame;
        }
        Step(c.time - t);
        // The tolerance leaves room for rounding summed over hundreds of frame steps.
        EXPECT_NEAR(value, c.expected, 2e-3f)
            << c.loops << " loops, type " << static_cast<int>(c.type) << " at " << c.time;
        // Endless cases would otherwise stay in the shared manager and write to a float whose
        // scope has ended.
        tween.Kill();
    }
}

TEST_F(TweenTimingTest, LoopCallbacksAndEndlessYoyo)
{
    float value = 0.0f;
    int steps = 0;
    int done = 0;
    Tween yoyo = Linear(value, 2.0f, 0.5f).SetLoops(-1, ELoop::Yoyo);
    yoyo.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
    Frames(60 * 10); // 20 loops
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(yoyo.IsPlaying());
    // The total length counts the loops, so an endless tween has an infinite one; passing false
    // asks for a single loop.
    EXPECT_TRUE(std::isinf(yoyo.Duration()));
    EXPECT_FLOAT_EQ(yoyo.Duration(false), 0.5f);

    // One update spanning many loops still ends up in the right place.
    float jump = 0.0f;
    Linear(jump, 1.0f, 0.1f).SetLoops(7, ELoop::Yoyo);
    Step(0.65f);
    EXPECT_NEAR(jump, 0.5f, 1e-4f) << "loop 6 (forward) at its middle";
}

TEST_F(TweenTimingTest, PauseAndPlay)
{
    float value = 0.0f;
    Tween tween = Linear(value, 1.0f, 1.0f);
    Step(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    // Time spent paused is not caught up: 0.25 + 0.5 gives 0.75, while counting the pause would
    // have finished the tween.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.75f);
}

} // namespace
