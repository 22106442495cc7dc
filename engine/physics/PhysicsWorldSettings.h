#pragma once

#include "engine/physics/CollisionMatrix.h"

#include <glm/vec3.hpp>

namespace Engine
{

struct PhysicsWorldSettings
{
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // The step the runtime will pass to Step (drag is converted for it; a
    // different dt is accepted and converts again).
    float fixedStep = 0.02f;
    int solverIterations = 10;
    // The project-wide default of EQueryTriggers::UseGlobal.
    bool queriesHitTriggers = true;
    CollisionMatrix collisionMatrix;
};

} // namespace Engine
