/*
 * Turns the raw 32-bit draws of one seeded engine into floats, integers and points, so a result
 * depends on the seed and on every draw made before it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine
{

Random& Random::Global()
{
    static Random random;
    return random;
}

float Random::Value()
{
    return static_cast<float>(static_cast<double>(Bits()) / 4294967295.0);
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened to 64 bits first: max - min can overflow int when the ends are far apart.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling: no modulo bias.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    // With span 10 the limit is 4294967290, so the six highest draws are redrawn.
    std::uint64_t draw;
    do
        draw = Bits();
    while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

glm::vec3 Random::OnUnitSphere()
{
    // Uniform on the sphere: uniform height and uniform angle.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::InsideUnitSphere()
{
    // Volume grows with the cube of the radius; without the cube root, points would crowd the
    // centre.
    return OnUnitSphere() * std::cbrt(Value());
}

glm::vec2 Random::InsideUnitCircle()
{
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

} // namespace Engine
