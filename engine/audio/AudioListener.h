#pragma once

#include <glm/vec3.hpp>

namespace Engine
{

// The ears of the scene, in world space with the engine's convention (+x
// right, +y up, +z forward, left-handed). Only spatial sources are affected
// by position and orientation; gain is the master volume of everything.
struct AudioListener
{
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float gain = 1.0f;
};

} // namespace Engine
