/*
 * Appends each wireframe segment to the draw list as an opaque two-point line of constant width
 * and colour, and counts it.
 */
#include "engine/debug/PhysicsDebugLines.h"

#include "engine/render/DrawList.h"

namespace Engine
{

void PhysicsDebugLines::DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour)
{
    LineDraw line;
    line.points = {from, to};
    line.startWidth = line.endWidth = mWidth;
    line.startColor = line.endColor = Color(colour.r, colour.g, colour.b, 1.0f);
    line.layer = mLayer;
    mList.lines.push_back(std::move(line));
    ++mCount;
}

} // namespace Engine
