/*
 * Converts between Euler degrees, directions and quaternions, and measures angles. Functions that
 * must normalise a direction return identity when it is shorter than cEpsilon, instead of dividing
 * by nearly zero. Angles meant for [0, 360) go through Repeat.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math
{

glm::quat FromEuler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, cUp);
    const glm::quat pitch = glm::angleAxis(r.x, cRight);
    const glm::quat roll = glm::angleAxis(r.z, cForward);
    // The rightmost factor acts first. ToEuler takes this exact order apart, so the two must
    // change together.
    return yaw * pitch * roll;
}

// `length` must be above zero. fmod keeps the sign of the value, so -90 with length 360 is lifted
// to 270.
float Repeat(float value, float length)
{
    float r = std::fmod(value, length);
    if (r < 0.0f)
        r += length;
    // fmod of a value a hair below a multiple can round to `length` itself.
    return r >= length ? 0.0f : r;
}

glm::vec3 ToEuler(const glm::quat& rotation)
{
    const glm::quat q = glm::normalize(rotation);
    const glm::vec3 f = q * cForward;
    const glm::vec3 r = q * cRight;
    const glm::vec3 u = q * cUp;
    float x, y, z;
    // Positive pitch turns forward downwards, hence the minus. Rounding can push the value just
    // past 1, where asin gives NaN.
    const float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
    x = std::asin(sinPitch);
    // Up to about 89.7 degrees of pitch. Both arguments of each atan2 carry the cosine of the
    // pitch, which cancels out but vanishes near vertical.
    if (std::abs(sinPitch) < 0.99999f)
    {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    }
    else
    {
        // Looking straight up or down: yaw and roll turn about the same axis;
        // put all of it in yaw.
        z = 0.0f;
        y = std::atan2(-r.z, r.x);
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Repeat(d.x, 360.0f), Repeat(d.y, 360.0f), Repeat(d.z, 360.0f)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis)
{
    const float len = glm::length(axis);
    if (len < cEpsilon)
        return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    const float len = glm::length(forward);
    if (len < cEpsilon)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    // `forward` parallel to `up` leaves no sideways axis. World up replaces it unless z is itself
    // nearly vertical, where cForward is used.
    if (glm::length(x) < cEpsilon)
        x = glm::cross(std::abs(z.y) < 0.9f ? cUp : cForward, z);
    x = glm::normalize(x);
    // Recomputed from z and x, so the axes are perpendicular even when `up` was tilted.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to)
{
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < cEpsilon || lt < cEpsilon)
        return glm::quat(1, 0, 0, 0);
    return glm::normalize(glm::quat(from / lf, to / lt));
}

float Angle(const glm::vec3& a, const glm::vec3& b)
{
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding may leave the cosine slightly outside [-1, 1], where acos gives NaN.
    const float c = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float SignedAngle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis)
{
    const float unsignedAngle = Angle(a, b);
    // A zero product counts as positive. From cForward to cRight around cUp gives +90.
    const float sign = glm::dot(axis, glm::cross(a, b)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float SignedAngle2D(const glm::vec2& a, const glm::vec2& b)
{
    // Both arguments scale with the two lengths, so no normalising is needed; (1, 0) to (0, 1)
    // gives 90.
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Yaw(const glm::quat& rotation)
{
    const glm::vec3 f = rotation * cForward;
    return Repeat(glm::degrees(std::atan2(f.x, f.z)), 360.0f);
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping the sign on a negative dot product blends the short
    // way round.
    glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                                    a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

} // namespace Engine::Math
