/*
 * Pins down the easing functions: their end values, known points on the curves, the overshoot
 * parameter, the default kind and curves supplied by the caller. The first tests call the
 * evaluation function directly, and the later ones go through the easing object, which pairs a
 * kind with an optional curve.
 */
#include "engine/tween/Easing.h"
#include "engine/curve/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Engine::EEase;
using Engine::EvaluateEase;

// Walks the enum by number, which relies on the kinds being contiguous from zero up to the count.
TEST(EasingTest, EveryKindStartsAtZeroAndEndsAtOne)
{
    for (int i = 0; i < Engine::cEaseCount; ++i)
    {
        const auto ease = static_cast<EEase>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << "kind " << i;
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << "kind " << i;
        // Outside [0,1] the ends hold.
        EXPECT_NEAR(EvaluateEase(ease, -0.5f), 0.0f, 1e-6f) << "kind " << i;
        EXPECT_NEAR(EvaluateEase(ease, 1.5f), 1.0f, 1e-6f) << "kind " << i;
    }
}

// One sample of a curve; t can lie anywhere in the tween, not just halfway.
struct Midpoint
{
    EEase ease;
    float t;
    float expected;
};

TEST(EasingTest, KnownValues)
{
    const float pi = 3.14159265f;
    // Expected values come from the closed forms. OutQuad at 0.25 is 1 - 0.75^2 = 0.4375,
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and OutExpo at 0.5 is 1 - 2^-5 = 0.96875. InBack
    // dips below 0 and OutBack mirrors it above 1.
    const Midpoint cases[] = {
        {EEase::Linear, 0.5f, 0.5f},
        {EEase::Linear, 0.2f, 0.2f},
        {EEase::InQuad, 0.5f, 0.25f},
        {EEase::OutQuad, 0.5f, 0.75f},
        {EEase::OutQuad, 0.25f, 0.4375f},
        {EEase::InOutQuad, 0.5f, 0.5f},
        {EEase::InOutQuad, 0.25f, 0.125f},
        {EEase::InOutQuad, 0.75f, 0.875f},
        {EEase::InOutSine, 0.5f, 0.5f},
        {EEase::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(pi * 0.25f))},
        {EEase::InOutCubic, 0.5f, 0.5f},
        {EEase::InOutCubic, 0.25f, 0.0625f},
        {EEase::InQuint, 0.5f, 0.03125f},
        {EEase::OutExpo, 0.5f, 0.96875f},
        {EEase::InBack, 0.5f, -0.0876975f},
        {EEase::OutBack, 0.5f, 1.0876975f},
        {EEase::OutBounce, 0.5f, 0.765625f},
        {EEase::OutBounce, 0.2f, 7.5625f * 0.04f},
        {EEase::InCubic, 0.5f, 0.125f},
        {EEase::OutCubic, 0.5f, 0.875f},
        {EEase::InSine, 0.5f, 1.0f - std::cos(pi * 0.25f)},
        {EEase::OutSine, 0.5f, std::sin(pi * 0.25f)},
    };
    for (const Midpoint& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << "kind " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EasingTest, BackOvershootIsTunable)
{
    // With zero overshoot the formula reduces to 1 - (1 - t)^3, which is 0.875 at the midpoint.
    EXPECT_NEAR(EvaluateEase(EEase::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f) << "no overshoot: a cubic";
    // Out-back's peak passes 1 with the default amount.
    float peak = 0.0f;
    // Sampling at 101 points is fine enough to find the peak within the tolerance below.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, EvaluateEase(EEase::OutBack, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

TEST(EasingTest, DefaultIsOutQuad)
{
    EXPECT_EQ(Engine::cDefaultEase, EEase::OutQuad);
    EXPECT_EQ(Engine::Easing().kind, EEase::OutQuad);
}

TEST(EasingTest, AuthoredCurveAsEase)
{
    // A curve authored on [0, 2] is read across the whole tween.
    const Engine::Easing squeezed =
        Engine::Easing::FromCurve(Engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f));
    // Half of the tween reads the curve at time 1 of 2, where the line has reached 0.5.
    EXPECT_NEAR(squeezed.Evaluate(0.5f), 0.5f, 1e-5f);
    // Its values are used as authored (here it ends at 3).
    const Engine::Easing tall =
        Engine::Easing::FromCurve(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f));
    EXPECT_NEAR(tall.Evaluate(1.0f), 3.0f, 1e-5f);
    // The kind asks for a curve but none is given, so the result falls back to linear.
    Engine::Easing missing(EEase::Curve);
    EXPECT_FLOAT_EQ(missing.Evaluate(0.3f), 0.3f);
}

} // namespace
