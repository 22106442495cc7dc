#pragma once

#include "engine/curve/AnimationCurve.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

// How a track moves between its keys. Smooth is Catmull-Rom through the
// keys (flat at the ends); rotations take the short way between keys, so
// neighbouring rotation keys must be less than 180 degrees apart.
enum class EInterpolation : std::uint8_t
{
    Linear,
    Step,
    Smooth,
};

enum class ENodeProperty : std::uint8_t
{
    Position, // local position
    Rotation, // local rotation (authored as Euler degrees)
    Scale,    // local scale
    Active,   // the node's own active flag
};

struct Vec3Key
{
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct QuatKey
{
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BoolKey
{
    float time = 0.0f;
    bool value = false;
};

// One property of one node. `node` is a path from the animated object
// ("Hips/Spine/Chest"), a plain name found anywhere below it ("Point"), or
// empty for the animated object itself.
struct NodeTrack
{
    std::string node;
    ENodeProperty property = ENodeProperty::Position;
    EInterpolation interpolation = EInterpolation::Linear;
    std::vector<Vec3Key> vectors;   // Position, Scale
    std::vector<QuatKey> rotations; // Rotation
    std::vector<BoolKey> flags;     // Active (always stepped)

    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
    bool SampleFlag(float time) const;
    float EndTime() const;
};

// A float parameter of the animator written by the clip ("kickVelocity").
struct ParameterCurve
{
    std::string parameter;
    AnimationCurve curve;
};

// A float property of a component, written through a binder registered in
// AnimatedProperties ("Image.alpha", "Material.color.r").
struct PropertyTrack
{
    std::string node;
    std::string property;
    AnimationCurve curve;
};

} // namespace Engine
