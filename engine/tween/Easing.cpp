/*
 * Turns a tween's normalised time into its eased progress. Easing::Evaluate serves a stored
 * choice: it samples the authored curve when there is one and otherwise hands its kind and
 * parameters to EvaluateEase, which computes a closed formula. The In and InOut forms of bounce
 * and elastic are mirrored from one Out helper each. The formulas keep no state between calls.
 */
#include "engine/tween/Easing.h"

#include "engine/curve/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace Engine
{

namespace
{
constexpr float cPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, shifted so that neighbours meet at 1. At t = 1 / 2.75 the
// first gives 7.5625 / (2.75 * 2.75) = 1; the second starts at 0.25 + 0.75 = 1 and dips to 0.75.
// Changing n, d or one offset alone opens a jump.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, float amplitude, float period)
{
    // The decay still leaves 2^-10 of the swing at t = 1, so both ends are returned exactly.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    // An amplitude below 1 would take asin out of its domain, and a period of 0 would divide by
    // zero.
    const float a = std::max(amplitude, 1.0f);
    const float p = period > 0.0f ? period : cDefaultElasticPeriod;
    // Phase shift that makes the curve leave from 0: at t = 0 the sine is -1 / a, so the result is
    // a * (-1 / a) + 1 = 0.
    const float s = p / (2.0f * cPi) * std::asin(1.0f / a);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * cPi) / p) + 1.0f;
}
} // namespace

float EvaluateEase(EEase ease, float t, float overshoot, float period)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease)
    {
    case EEase::Linear:
    case EEase::Curve: // without a curve
        return t;
    case EEase::InSine:
        return 1.0f - std::cos(t * cPi * 0.5f);
    case EEase::OutSine:
        return std::sin(t * cPi * 0.5f);
    case EEase::InOutSine:
        return -0.5f * (std::cos(cPi * t) - 1.0f);
    case EEase::InQuad:
        return t * t;
    case EEase::OutQuad:
        return t * (2.0f - t);
    case EEase::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EEase::InCubic:
        return t * t * t;
    case EEase::OutCubic:
    {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case EEase::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        // u runs from -1 to 0 over the second half, so the halves meet: t = 0.5 gives 0.5 * -1 + 1
        // = 0.5.
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case EEase::InQuart:
        return t * t * t * t;
    case EEase::OutQuart:
    {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case EEase::InOutQuart:
    {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        const float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case EEase::InQuint:
        return t * t * t * t * t;
    case EEase::OutQuint:
    {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case EEase::InOutQuint:
    {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    // The exponential kinds are pinned at their ends: 2^-10 is not 0.
    case EEase::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case EEase::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case EEase::InOutExpo:
        if (t <= 0.0f || t >= 1.0f)
            return t;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                        : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case EEase::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EEase::OutCirc:
    {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case EEase::InOutCirc:
    {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case EEase::InElastic:
        return 1.0f - OutElastic(1.0f - t, overshoot, period);
    case EEase::OutElastic:
        return OutElastic(t, overshoot, period);
    // Each half runs the helper over its full range, so a period of 0.3 spans only 0.15 of the
    // whole tween.
    case EEase::InOutElastic:
        return t < 0.5f ? 0.5f * (1.0f - OutElastic(1.0f - 2.0f * t, overshoot, period))
                        : 0.5f * OutElastic(2.0f * t - 1.0f, overshoot, period) + 0.5f;
    case EEase::InBack:
        // Negative until t = s / (s + 1), about 0.63 by default; t = 0.5 gives about -0.088.
        return t * t * ((s + 1.0f) * t - s);
    case EEase::OutBack:
    {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case EEase::InOutBack:
    {
        // Each half is drawn at half height, so the factor is raised to keep the default overshoot
        // near 10 %.
        const float k = s * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((k + 1.0f) * u - k);
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case EEase::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case EEase::OutBounce:
        return OutBounce(t);
    case EEase::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value that matches no enumerator; it eases linearly.
    return t;
}

EnumNames EnumTraits<EEase>::Names()
{
    // Keep the order of the enumerators: the assert below checks the count, not the order.
    static const char* const cNames[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce", "Curve",
    };
    static_assert(std::size(cNames) == cEaseCount, "one name per easing kind");
    return {cNames, std::size(cNames)};
}

Easing Easing::FromCurve(std::shared_ptr<const AnimationCurve> curve)
{
    Easing easing(EEase::Curve);
    easing.curve = std::move(curve);
    return easing;
}

Easing Easing::FromCurve(const AnimationCurve& curve)
{
    // The copy is owned by the easing, so the caller's curve may change or go away afterwards.
    return FromCurve(std::make_shared<const AnimationCurve>(curve));
}

float Easing::Evaluate(float t) const
{
    // With an end time of 2, t = 0.25 reads the curve at 0.5. A curve stored beside another kind
    // is ignored.
    if (kind == EEase::Curve && curve)
        return curve->Evaluate(std::clamp(t, 0.0f, 1.0f) * curve->EndTime());
    return EvaluateEase(kind, t, overshoot, period);
}

} // namespace Engine
