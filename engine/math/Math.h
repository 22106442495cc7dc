#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Rotation conventions of the whole engine: +x right, +y up, +z forward
// (left-handed, as the common game engines use). Euler angles are degrees
// applied roll (z), then pitch (x), then yaw (y): q = yaw * pitch * roll.
// Positive yaw turns +z towards +x; yaw 180 turns +z to -z.
namespace Engine::Math
{

constexpr float cEpsilon = 1e-6f;
constexpr glm::vec3 cForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 cUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 cRight{1.0f, 0.0f, 0.0f};

glm::quat FromEuler(const glm::vec3& degrees);
// Euler degrees of a rotation, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& rotation);

glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose +z is `forward` and whose +y is as close to `up` as it can
// be. A zero forward gives identity; forward parallel to up picks another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = cUp);
// Rotation taking direction `from` onto `to` the short way.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Unsigned angle in degrees, [0, 180].
float Angle(const glm::vec3& a, const glm::vec3& b);
// Signed angle in degrees from a to b around `axis`.
float SignedAngle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis);
// Signed 2D angle in degrees from a to b, counter-clockwise positive.
float SignedAngle2D(const glm::vec2& a, const glm::vec2& b);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Yaw in degrees of a rotation's forward vector, [0, 360).
float Yaw(const glm::quat& rotation);
// Normalised linear interpolation with the factor clamped to [0, 1].
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
float Repeat(float value, float length);

} // namespace Engine::Math
