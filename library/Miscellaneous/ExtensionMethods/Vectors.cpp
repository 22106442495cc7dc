/*
 * Draws random numbers from the shared global generator, with x as lower and y as upper bound.
 */
#include "library/Miscellaneous/ExtensionMethods/Vectors.h"

#include "engine/core/Random.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Vectors
{

float RandomBetween(const glm::vec2& range)
{
    return Engine::Random::Global().Range(range.x, range.y);
}

int RandomBetween(const glm::ivec2& range)
{
    // {0, 3} gives 0, 1 or 2.
    return Engine::Random::Global().Range(range.x, range.y);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Vectors
