#pragma once

#include "engine/curve/AnimationCurve.h"
#include "engine/scene/FieldVisitor.h"

#include <string>

namespace LibraryOrlix::Miscellaneous::Model
{

// A tuning value that depends on another quantity: a curve authored on the
// unit square plus an input range `x` (inputs 0..x map onto curve times
// 0..1, clamped) and an output scale `y`. Lives inside the settings records.
//
// A zero input range has no inside: Evaluate gives the curve's start value
// (times y) for inputs below 0 and its end value for inputs from 0 on, so a
// settings asset with x = 0 yields a constant instead of dividing by zero.
class ScaledAnimationCurve
{
public:
    // The curve (0,0)-(1,1) with zero tangents (an ease-in-out rise), x = 1,
    // y = 1, labels "x" and "y".
    ScaledAnimationCurve();
    ScaledAnimationCurve(Engine::AnimationCurve curve, float x, float y, std::string labelX = "x",
                         std::string labelY = "y");

    float Evaluate(float t) const;
    // Copies of the keys and the same x and y; the labels are the defaults.
    ScaledAnimationCurve Clone() const;

    const Engine::AnimationCurve& AnimationCurve() const { return animationCurve; }
    Engine::AnimationCurve& AnimationCurve() { return animationCurve; }
    float X() const { return x; }
    void SetX(float value) { x = value; }
    float Y() const { return y; }
    void SetY(float value) { y = value; }
    // Captions of the settings editor: the labels with " (x)" and " (y)".
    std::string LabelX() const { return labelX + " (x)"; }
    std::string LabelY() const { return labelY + " (y)"; }

    void Reflect(Engine::FieldVisitor& visitor);

private:
    Engine::AnimationCurve animationCurve;
    float x = 1.0f;
    float y = 1.0f;
    std::string labelX = "x";
    std::string labelY = "y";
};

} // namespace LibraryOrlix::Miscellaneous::Model
