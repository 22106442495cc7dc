#pragma once

#include <glm/vec3.hpp>

namespace Engine
{

// Receives the wire lines of PhysicsWorld::DrawDebug; a renderer collects
// them into a line batch. Colours are linear RGB in 0..1.
class IPhysicsDebugDraw
{
public:
    virtual ~IPhysicsDebugDraw() = default;
    virtual void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour) = 0;
};

struct PhysicsDebugDrawOptions
{
    bool shapes = true;
    bool joints = true;
    bool bounds = false;
    bool contacts = false;
};

} // namespace Engine
