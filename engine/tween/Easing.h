#pragma once

#include "engine/tween/EEase.h"

#include <memory>

namespace Engine
{

class AnimationCurve;

// Remaps normalised time t in [0,1]. Every kind gives 0 at t = 0 and 1 at
// t = 1; back and elastic kinds leave [0,1] in between. Values of t outside
// [0,1] are clamped. `overshoot` is the back amount (and the elastic
// amplitude, at least 1); `period` is the elastic period.
float EvaluateEase(EEase ease, float t, float overshoot = cDefaultOvershoot,
                   float period = cDefaultElasticPeriod);

// A complete easing choice as a tween stores it. For `EEase::Curve` the
// curve's time axis is read from 0 to its last key's time, so a curve
// authored on [0,1] maps t directly and one authored on [0,2] is squeezed to
// the tween's duration; its values are used as they are (an authored curve
// may start or end away from 0 and 1). A missing curve behaves as linear.
struct Easing
{
    EEase kind = cDefaultEase;
    float overshoot = cDefaultOvershoot;
    float period = cDefaultElasticPeriod;
    std::shared_ptr<const AnimationCurve> curve;

    Easing() = default;
    Easing(EEase ease) : kind(ease) {}
    Easing(EEase ease, float overshootAmount, float elasticPeriod = cDefaultElasticPeriod)
        : kind(ease), overshoot(overshootAmount), period(elasticPeriod)
    {
    }
    // Shares the curve; the tween reads it at every update.
    static Easing FromCurve(std::shared_ptr<const AnimationCurve> curve);
    // Copies the curve.
    static Easing FromCurve(const AnimationCurve& curve);

    float Evaluate(float t) const;
};

} // namespace Engine
