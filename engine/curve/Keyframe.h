#pragma once

#include "engine/scene/FieldVisitor.h"

namespace Engine
{

// One key of an AnimationCurve. Tangents are slopes (value units per time
// unit) of the curve as it arrives at (`inTangent`) and leaves (`outTangent`)
// the key. An infinite tangent makes the segment a step: the curve holds the
// earlier key's value until the next key.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void Reflect(FieldVisitor& visitor)
    {
        Field(visitor, "time", time);
        Field(visitor, "value", value);
        Field(visitor, "inTangent", inTangent);
        Field(visitor, "outTangent", outTangent);
    }

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

} // namespace Engine
