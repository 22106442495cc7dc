#pragma once

#include <glm/glm.hpp>

namespace Engine
{

// A positional shake: the value jumps between random offsets around where it
// started and comes back to exactly that point at the end.
struct ShakeSettings
{
    float duration = 1.0f;
    // Largest offset on each axis (world or local units of the value).
    glm::vec3 strength{1.0f};
    // Direction changes per second.
    int vibrato = 10;
    // Degrees of random spread of each new direction around the reverse of
    // the previous one: 0 shakes along one line, 180 anywhere.
    float randomness = 90.0f;
    // Offsets shrink to nothing over the duration (and the later swings take
    // longer); without it the shake keeps its strength to the end.
    bool fadeOut = true;
    // Shake in the x/y plane only (screen-space values).
    bool ignoreZ = false;
};

} // namespace Engine
