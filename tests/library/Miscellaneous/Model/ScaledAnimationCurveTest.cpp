/*
 * Checks a curve that divides its input by an x range, keeps the quotient within 0 to 1, evaluates
 * an inner curve there and multiplies the result by a y scale. Expected values come from the inner
 * curve itself or are worked out by hand. The later tests cover a range of zero and the
 * independence of a clone.
 */
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

#include <gtest/gtest.h>

namespace
{

using Engine::AnimationCurve;
using Engine::Keyframe;
using LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve;

TEST(ScaledAnimationCurveTest, DefaultCurveRisesSmoothlyAndClamps)
{
    const ScaledAnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.X(), 1.0f);
    EXPECT_FLOAT_EQ(curve.Y(), 1.0f);
    EXPECT_EQ(curve.LabelX(), "x (x)");
    EXPECT_EQ(curve.LabelY(), "y (y)");
}

TEST(ScaledAnimationCurveTest, InputRangeAndOutputScale)
{
    const ScaledAnimationCurve curve(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 10.0f, 3.0f, "level",
                                     "force");
    // Taking the expected values from the inner curve leaves just the scaling under test: input 5
    // of range 10 must read the inner curve at 0.5, and the result is tripled.
    const AnimationCurve& unit = curve.AnimationCurve();
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 3.0f * unit.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 3.0f * unit.Evaluate(0.25f));
    EXPECT_FLOAT_EQ(curve.Evaluate(25.0f), 3.0f * unit.Evaluate(1.0f));
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 3.0f * unit.Evaluate(0.0f));
    EXPECT_EQ(curve.LabelX(), "level (x)");
    EXPECT_EQ(curve.LabelY(), "force (y)");
}

TEST(ScaledAnimationCurveTest, ZeroInputRangeGivesTheEndsInsteadOfDividingByZero)
{
    // A curve from 2 to 5: start and end are told apart.
    const ScaledAnimationCurve curve(AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 5.0f), 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), 4.0f) << "below the range: the start value";
    // The inner curve ends at 5 and the scale is 2, hence 10; its start of 2 gives the 4 below the
    // range.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f) << "the range is passed at once: the end value";
    EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 10.0f);
}

TEST(ScaledAnimationCurveTest, CloneIsIndependent)
{
    ScaledAnimationCurve source(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 4.0f, 2.0f, "time", "speed");
    ScaledAnimationCurve copy = source.Clone();
    EXPECT_FLOAT_EQ(copy.Evaluate(2.0f), source.Evaluate(2.0f));
    EXPECT_EQ(copy.LabelX(), "x (x)") << "labels are not copied";

    // Key 1 is the end key. Raising it from 1 to 9 in the copy would show in the source if the two
    // shared their keys.
    copy.AnimationCurve().MoveKey(1, Keyframe{1.0f, 9.0f, 0.0f, 0.0f});
    copy.SetX(1.0f);
    copy.SetY(5.0f);
    EXPECT_FLOAT_EQ(source.Evaluate(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(source.X(), 4.0f);
    EXPECT_FLOAT_EQ(source.Y(), 2.0f);
    EXPECT_FLOAT_EQ(source.AnimationCurve()[1].value, 1.0f);
}

} // namespace
