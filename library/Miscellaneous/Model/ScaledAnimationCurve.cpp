/*
 * Turns an input quantity into a tuned value by way of a curve on the unit square. The input is
 * divided by the x range and clamped, the curve is sampled there, and the sample is multiplied by
 * y.
 */
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

#include <algorithm>
#include <utility>

namespace LibraryOrlix::Miscellaneous::Model
{

ScaledAnimationCurve::ScaledAnimationCurve()
    : animationCurve{Engine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Engine::Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}
{
}

ScaledAnimationCurve::ScaledAnimationCurve(Engine::AnimationCurve curve, float x_, float y_,
                                           std::string labelX_, std::string labelY_)
    : animationCurve(std::move(curve)), x(x_), y(y_), labelX(std::move(labelX_)), labelY(std::move(labelY_))
{
}

// With the default curve, x = 10 and y = 5, an input of 5 samples at 0.5 and gives 2.5; an input
// of 20 clamps to 1 and gives 5.
float ScaledAnimationCurve::Evaluate(float t) const
{
    // With x = 0 the division would give infinities (or NaN at t = 0).
    const float time = x == 0.0f ? (t < 0.0f ? 0.0f : 1.0f) : std::clamp(t / x, 0.0f, 1.0f);
    return animationCurve.Evaluate(time) * y;
}

ScaledAnimationCurve ScaledAnimationCurve::Clone() const
{
    // The labels are not passed on, so custom captions are lost in the copy.
    return ScaledAnimationCurve(Engine::AnimationCurve(animationCurve.Keys()), x, y);
}

void ScaledAnimationCurve::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "animationCurve", animationCurve);
    Engine::Field(visitor, "x", x);
    Engine::Field(visitor, "y", y);
    Engine::Field(visitor, "labelX", labelX);
    Engine::Field(visitor, "labelY", labelY);
}

} // namespace LibraryOrlix::Miscellaneous::Model
