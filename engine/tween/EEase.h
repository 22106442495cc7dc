#pragma once

#include "engine/scene/FieldVisitor.h"

#include <cstdint>

namespace Engine
{

// The easing kinds of a tween: how normalised time t in [0,1] is remapped
// before the value is interpolated. The classic Robert Penner set plus
// `Curve` (an authored AnimationCurve, see Easing). Stored as an integer in
// authored data: append new kinds at the end.
enum class EEase : std::uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Curve,
};

inline constexpr int cEaseCount = static_cast<int>(EEase::Curve) + 1;

// Every tween that does not choose an easing uses this one: a quick start
// that settles softly, the default of the common game tweening libraries
// (so "default easing" in a design means out-quad). Sequences are the
// exception: their own time runs linearly unless eased explicitly, so the
// easings of the tweens inside them are not distorted.
inline constexpr EEase cDefaultEase = EEase::OutQuad;

// Back easings overshoot by this much by default (about 10 %).
inline constexpr float cDefaultOvershoot = 1.70158f;
// Elastic easings: the period of the wobble, as a fraction of the duration.
inline constexpr float cDefaultElasticPeriod = 0.3f;

// Authored fields of kind EEase load and save by name ("OutQuad").
template <>
struct EnumTraits<EEase>
{
    static EnumNames Names();
};

} // namespace Engine
