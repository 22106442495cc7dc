/*
 * Checks keyframed curves from three sides: evaluation, editing and loading. Evaluation blends the
 * two keys around a time with a cubic Hermite that uses their tangents, and holds the end values
 * outside the keys. It depends on keys being in time order with no two at the same time, so the
 * editing calls, SetKeys and loading through a field visitor are all checked for keeping that
 * order.
 */
#include "engine/curve/AnimationCurve.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurveTest, ZeroTangentsGiveTheSmoothstepShape)
{
    // A key lists time, value, incoming tangent and outgoing tangent, in that order.
    const AnimationCurve curve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f); // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurveTest, TangentsAreSlopesPerTimeUnit)
{
    // A straight line from (0,0) to (2,4) authored with its slope as both
    // tangents must stay straight: the tangent is scaled by the segment.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // The slope is 4 / 2 = 2 and the segment is 2 long, so each tangent counts as 4 in segment
    // units. At t = 1 the two tangent terms cancel and half of the value 4 is left, which is 2.
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f})
        EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << t;

    // Hermite with non-zero tangents, checked against the formula by hand:
    // keys (0,0,out 1) and (1,0,in -1) give h10 - h11 at s = 0.5 = 0.25.
    const AnimationCurve bump{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}};
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);
}

TEST(AnimationCurveTest, ClampsOutsideTheKeyRange)
{
    const AnimationCurve curve{{1.0f, 2.0f, 0.0f, 0.0f}, {3.0f, 5.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(99.0f), 5.0f);
}

TEST(AnimationCurveTest, DegenerateCurves)
{
    // A curve without keys evaluates to zero, and one with a single key returns that key's value
    // at every time tried, whatever its tangents.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve one{{0.3f, 7.0f, 1.0f, 1.0f}};
    EXPECT_FLOAT_EQ(one.Evaluate(-1.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(5.0f), 7.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.4f), 3.0f);
    // A step (infinite tangent) holds the earlier value instead of NaN.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, inf, 0.0f}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurveTest, SeveralSegmentsUseTheirOwnKeys)
{
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(curve.AddKey(Keyframe{2.0f, 0.0f, -1.0f, -1.0f}), 2);
    // The middle key rises into its point with slope 1 and leaves it with slope -1, making a tent.
    // Times 0.5 and 1.5 lie on different sides and both give 0.5, which needs each segment to take
    // the tangent facing it.
    curve.MoveKey(1, Keyframe{1.0f, 1.0f, 1.0f, -1.0f});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, KeyEditingKeepsTimeOrder)
{
    AnimationCurve curve;
    // AddKey returns the index where the key landed: time 0 goes in front of time 1 and gets index
    // 0, then 0.5 goes between them and gets index 1.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 9.0f), -1) << "a second key at the same time is refused";
    EXPECT_EQ(curve.Length(), 3u);
    EXPECT_FLOAT_EQ(curve.StartTime(), 0.0f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 1.0f);

    // Moving a key can change its index. Times 0, 0.5, 1 become 0.5, 1, 2, so the moved key is now
    // at 2 and index 0 names the key at 0.5.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.0f, 20.0f, 0.0f, 0.0f}), 2);
    EXPECT_FLOAT_EQ(curve[2].value, 20.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{1.0f, 0.0f, 0.0f, 0.0f}), -1) << "moving onto another key is refused";
    // An index past the end is refused with the same -1 as a time collision.
    EXPECT_EQ(curve.MoveKey(7, Keyframe{}), -1);
    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_EQ(curve.Length(), 2u);

    curve.SetKeys({{3.0f, 1.0f}, {1.0f, 1.0f}, {3.0f, 2.0f}});
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].value, 2.0f) << "of keys sharing a time the last one wins";
}

TEST(AnimationCurveTest, NonFiniteTimes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A progress of 0/0 reaching a tuning curve must not read past the keys.
    const AnimationCurve curve{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f, 0.0f}};
    // Every non-finite time gives the first key's value, even positive infinity, whereas a large
    // finite time such as 99 clamps to the last key.
    EXPECT_FLOAT_EQ(curve.Evaluate(nan), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(inf), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-inf), 1.0f);

    // A key without a real time cannot be placed in time order.
    TestSupport::FailureRecorder failures;
    AnimationCurve edited = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(edited.AddKey(nan, 5.0f), -1);
    EXPECT_EQ(edited.AddKey(inf, 5.0f), -1);
    EXPECT_EQ(edited.MoveKey(0, Keyframe{nan, 0.0f, 0.0f, 0.0f}), -1);
    EXPECT_EQ(edited.Length(), 2u);

    // Two of the five keys have no finite time and are dropped. The rest sort to times 0, 1 and 2,
    // so in the loop below each time equals its index.
    edited.SetKeys({{2.0f, 20.0f}, {nan, 99.0f}, {0.0f, 0.0f}, {-inf, 7.0f}, {1.0f, 10.0f}});
    ASSERT_EQ(edited.Length(), 3u);
    for (std::size_t i = 0; i < edited.Length(); ++i)
        EXPECT_FLOAT_EQ(edited[i].time, static_cast<float>(i)) << i;
    // Halfway between the keys (1, 10) and (2, 20).
    EXPECT_FLOAT_EQ(edited.Evaluate(1.5f), 15.0f) << "the finite keys still evaluate in order";
    EXPECT_TRUE(failures.Saw("time")) << "dropping authored keys is reported";
}

TEST(AnimationCurveTest, CopiesAreIndependent)
{
    AnimationCurve original = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve copy = original;
    // Keeps the key's own time, which does not count as a collision, and changes only its value.
    copy.MoveKey(1, Keyframe{1.0f, 3.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(original.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(copy.Evaluate(1.0f), 3.0f);
}

} // namespace

namespace
{

// Loads two keys in the order a file might list them (later key first).
class TwoKeyLoader final : public Engine::FieldVisitor
{
public:
    void VisitList(const char* /*name*/, Engine::ListAccess& list) override
    {
        // The list has to have its two elements before they can be visited.
        list.Resize(2);
        for (std::size_t i = 0; i < 2; ++i)
        {
            // Remembered because Visit receives only a field name and could not tell which key it
            // is filling.
            mElement = i;
            list.VisitElement(*this, i);
        }
    }
    void Visit(const char* name, float& value) override
    {
        // Fields with other names are left as they are, so the tangents keep their defaults.
        if (std::string(name) == "time")
            value = mElement == 0 ? 1.0f : 0.0f;
        else if (std::string(name) == "value")
            value = mElement == 0 ? 10.0f : 0.0f;
    }

private:
    std::size_t mElement = 0;
};

TEST(AnimationCurveTest, LoadedKeysArePutInTimeOrder)
{
    AnimationCurve curve;
    TwoKeyLoader loader;
    // The loader writes (1, 10) first and (0, 0) second, bypassing AddKey, so the order must be
    // restored by the curve's own loading. Sorted, the midpoint of the two keys evaluates to 5.
    Engine::Field(loader, "curve", curve);
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_FLOAT_EQ(curve[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
}

} // namespace
