#pragma once

#include "engine/physics/IPhysicsDebugDraw.h"

namespace Engine
{

struct DrawList;

// Turns the physics world's wireframe into the renderer's line draws: one
// thin camera-facing strip per segment, drawn on the given layer.
class PhysicsDebugLines final : public IPhysicsDebugDraw
{
public:
    PhysicsDebugLines(DrawList& list, float width, int layer = 0) : mList(list), mWidth(width), mLayer(layer)
    {
    }

    void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour) override;
    int LineCount() const { return mCount; }

private:
    DrawList& mList;
    float mWidth;
    int mLayer;
    int mCount = 0;
};

} // namespace Engine
