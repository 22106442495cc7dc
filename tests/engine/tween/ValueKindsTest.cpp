/*
 * Checks how the different value types are blended: vectors by component, quaternions and Euler
 * angles by the short way round, and shakes and punches as offsets that return to their start. The
 * tests pass getter and setter lambdas for a local value, step the fixture's manager and compare
 * midpoints, bounds and final values. Shakes draw on the manager's random seed, so a repeatable
 * one needs SetRandomSeed before Shake.
 */
#include "TweenTestSupport.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace
{

using Engine::EEase;
using Engine::Tween;
using TweenTest::TweenFixture;

class ValueKindsTest : public TweenFixture
{
};

glm::quat Yaw(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Turns the +Z axis and reads its heading, so YawOf(Yaw(90)) is 90. The result lies within -180 to
// 180, which makes a yaw of 350 read as -10.
float YawOf(const glm::quat& q)
{
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(ValueKindsTest, VectorsAndColoursInterpolatePerComponent)
{
    glm::vec2 anchored(0.0f);
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    tweens
        .To<glm::vec2>([&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, {10.0f, -10.0f},
                       1.0f)
        .SetEase(EEase::Linear);
    tweens
        .To<glm::vec3>([&] { return position; }, [&](const glm::vec3& v) { position = v; }, glm::vec3(0.0f),
                       1.0f)
        .SetEase(EEase::Linear);
    tweens
        .To<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; },
                       {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f)
        .SetEase(EEase::Linear);
    Step(0.5f);
    // Exact comparison works because these midpoints are representable as floats. The colour's
    // alpha stays at 1 because both of its ends are 1.
    EXPECT_EQ(anchored, glm::vec2(5.0f, -5.0f));
    EXPECT_EQ(position, glm::vec3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(ValueKindsTest, OvershootingEasesExtrapolate)
{
    float value = 0.0f;
    Linear(value, 1.0f, 1.0f).SetEase(EEase::OutBack);
    Step(0.5f);
    // A blend that clamped its factor to 0..1 would stop at the end value and fail here.
    EXPECT_GT(value, 1.0f);
}

TEST_F(ValueKindsTest, QuaternionsTakeTheShortestWay)
{
    struct Case
    {
        float from;
        float to;
        float expectedMid;
    };
    // 10 -> 350 goes back through 0, not forward through 180; an end given
    // as the negated quaternion (same rotation) does not turn the long way.
    const Case cases[] = {{10.0f, 350.0f, 0.0f}, {-170.0f, 170.0f, 180.0f}, {0.0f, 90.0f, 45.0f}};
    for (const Case& c : cases)
    {
        glm::quat rotation = Yaw(c.from);
        Tween tween = tweens.To<glm::quat>([&] { return rotation; },
                                           [&](const glm::quat& q) { rotation = q; }, Yaw(c.to), 1.0f);
        tween.SetEase(EEase::Linear);
        Step(0.5f);
        const float mid = YawOf(rotation);
        // A half turn may read as 180 or -180. The 360 degrees between them fold to 0 in fmod, so
        // either passes.
        EXPECT_NEAR(std::fmod(std::fabs(mid - c.expectedMid), 360.0f), 0.0f, 0.05f)
            << c.from << " -> " << c.to;
        // Blending components without normalising would shorten the quaternion between its ends,
        // and it would no longer be a pure rotation.
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        tween.Kill();
    }

    glm::quat rotation = Yaw(30.0f);
    // The ease is left at its default because both ends are the same rotation: the yaw has to stay
    // at 30 at whatever point it is sampled.
    tweens.To<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, -Yaw(30.0f),
                         1.0f);
    Step(0.5f);
    EXPECT_NEAR(YawOf(rotation), 30.0f, 1e-3f);
}

TEST_F(ValueKindsTest, EulerTweensTurnEachAxisTheShortWay)
{
    glm::vec3 euler(0.0f, 350.0f, 0.0f);
    tweens
        .ToEuler([&] { return euler; }, [&](const glm::vec3& v) { euler = v; },
                 glm::vec3(-10.0f, 10.0f, 540.0f), 1.0f)
        .SetEase(EEase::Linear);
    Step(0.5f);
    EXPECT_NEAR(euler.x, -5.0f, 1e-4f);
    EXPECT_NEAR(euler.y, 360.0f, 1e-4f) << "350 -> 10 through 360, 20 degrees";
    EXPECT_NEAR(euler.z, 90.0f, 1e-4f) << "540 is 180: half a turn";
    Step(0.5f);
    // The end is reached as 350 + 20 and is not wrapped back to 10, so the value has no jump on
    // its last update.
    EXPECT_NEAR(euler.y, 370.0f, 1e-4f);
}

TEST_F(ValueKindsTest, ShakeStaysWithinStrengthAndEndsWhereItBegan)
{
    tweens.SetRandomSeed(7);
    const glm::vec3 rest(1.0f, 2.0f, 3.0f);
    glm::vec3 position = rest;
    Engine::ShakeSettings settings;
    settings.duration = 1.0f;
    settings.strength = glm::vec3(0.5f);
    settings.vibrato = 20;
    Tween shake = tweens.Shake([&] { return position; }, [&](const glm::vec3& v) { position = v; }, settings);
    EXPECT_NEAR(shake.Duration(), 1.0f, 1e-5f);
    float largest = 0.0f;
    float early = 0.0f;
    // Samples the first 59 of 60 frames, while the shake is still running; the step after the loop
    // finishes it.
    for (int i = 0; i < 59; ++i)
    {
        Step(1.0f / 60.0f);
        const float offset = glm::length(position - rest);
        largest = std::max(largest, offset);
        if (i < 15)
            early = std::max(early, offset);
        // The strength applies to each axis, so the limit is the diagonal of the box: 0.5 x
        // sqrt(3), about 0.87.
        EXPECT_LE(offset, 0.5f * std::sqrt(3.0f) + 1e-4f);
    }
    EXPECT_GT(largest, 0.2f) << "it does shake";
    Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::length(position - rest), 0.0f, 1e-5f);
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(ValueKindsTest, CompletingAShakeRestoresItsStart)
{
    const glm::vec3 rest(0.0f);
    glm::vec3 position = rest;
    Engine::ShakeSettings settings;
    Tween shake = tweens.Shake([&] { return position; }, [&](const glm::vec3& v) { position = v; }, settings);
    Step(0.1f);
    EXPECT_GT(glm::length(position), 0.0f);
    // Completing writes the start value itself, which is why the check can ask for exact equality.
    shake.Complete();
    EXPECT_EQ(position, rest);
}

TEST_F(ValueKindsTest, ShakesAreRepeatableWithASeed)
{
    auto sample = [this](std::uint64_t seed)
    {
        // Reseeding before each shake makes the samples independent of what was drawn earlier.
        tweens.SetRandomSeed(seed);
        glm::vec3 position(0.0f);
        tweens.Shake([&] { return position; }, [&](const glm::vec3& v) { position = v; },
                     Engine::ShakeSettings{});
        Step(0.23f);
        // The setter refers to the local position, so the shake has to be gone before this lambda
        // returns.
        tweens.KillAll();
        return position;
    };
    EXPECT_EQ(sample(3), sample(3));
    EXPECT_NE(sample(3), sample(4));
}

TEST_F(ValueKindsTest, PunchSwingsAlongThePunchAndSettles)
{
    struct Case
    {
        float elasticity;
        // Measured from the rest scale of 1, like highest and lowest below.
        float lowestAllowed;
    };
    // With elasticity 1 the back-swings reach as far below the rest scale as
    // the punch goes above; with 0 they never pass it.
    for (const Case& c : {Case{1.0f, -0.3f}, Case{0.0f, 0.0f}})
    {
        glm::vec3 scale(1.0f);
        Tween punch = tweens.Punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; },
                                   glm::vec3(0.3f), 0.4f, 10, c.elasticity);
        punch.SetUnscaled();
        float highest = -1.0f;
        float lowest = 1.0f;
        timeScale = 0.0f; // the button punch plays on real time
        // 23 frames are about 0.383 s, just inside the 0.4 s punch. The two frames after the loop
        // take it past the end.
        for (int i = 0; i < 23; ++i)
        {
            Frames(1);
            highest = std::max(highest, scale.x - 1.0f);
            lowest = std::min(lowest, scale.x - 1.0f);
            // The punch vector is the same on each axis, so the axes have to move together.
            EXPECT_FLOAT_EQ(scale.x, scale.z);
        }
        EXPECT_GT(highest, 0.15f);
        EXPECT_LE(highest, 0.3f + 1e-5f);
        EXPECT_GE(lowest, c.lowestAllowed - 1e-5f);
        if (c.elasticity > 0.0f)
        {
            // The lower bound alone would also pass for a punch that never swung back, so the
            // elastic case has to dip visibly below rest.
            EXPECT_LT(lowest, -0.02f);
        }
        Frames(2);
        EXPECT_NEAR(scale.x, 1.0f, 1e-5f);
        EXPECT_FALSE(punch.IsActive());
    }
}

TEST_F(ValueKindsTest, CompleteThenPunchAgainStartsFromRest)
{
    glm::vec3 scale(1.0f);
    auto punch = [&]
    {
        return tweens.Punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; }, glm::vec3(0.3f),
                            0.4f);
    };
    Tween first = punch();
    Step(0.05f);
    EXPECT_NE(scale, glm::vec3(1.0f));
    // Without this the second punch would read the displaced scale as its rest value and settle
    // there instead of at 1.
    first.Complete();
    EXPECT_EQ(scale, glm::vec3(1.0f));
    // The handle is dropped here; the manager keeps the tween running without it.
    punch();
    Step(0.4f);
    EXPECT_NEAR(scale.x, 1.0f, 1e-6f);
}

} // namespace
