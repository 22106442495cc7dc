#pragma once

#include <glm/glm.hpp>

// Small vector helpers over the engine's random source.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Vectors
{

// The ground-plane projection (x, z).
inline glm::vec2 ToVector2(const glm::vec3& v)
{
    return {v.x, v.z};
}

// A real in [range.x, range.y], both ends included.
float RandomBetween(const glm::vec2& range);
// An integer in [range.x, range.y): the upper end is excluded.
int RandomBetween(const glm::ivec2& range);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Vectors
