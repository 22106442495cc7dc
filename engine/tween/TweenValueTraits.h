#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine
{

// How a value type is interpolated by `TweenManager::To`. t is the eased
// fraction, which back and elastic easings take outside [0,1]: Lerp must
// extrapolate rather than clamp. Specialise this for a new value type (see
// the tween README); any type with + - and * float works as the primary
// template does.
template <class T>
struct TweenValueTraits
{
    static T Lerp(const T& from, const T& to, float t) { return from + (to - from) * t; }
};

// Rotations take the shortest way round (the arc of less than 180 degrees).
template <>
struct TweenValueTraits<glm::quat>
{
    static glm::quat Lerp(const glm::quat& from, const glm::quat& to, float t)
    {
        glm::quat end = to;
        float cosine = glm::dot(from, end);
        if (cosine < 0.0f)
        {
            end = -end;
            cosine = -cosine;
        }
        if (cosine > 0.9995f)
            return glm::normalize(from + (end - from) * t);
        const float angle = std::acos(glm::clamp(cosine, -1.0f, 1.0f));
        const float sine = std::sin(angle);
        return (from * std::sin((1.0f - t) * angle) + end * std::sin(t * angle)) / sine;
    }
};

} // namespace Engine
