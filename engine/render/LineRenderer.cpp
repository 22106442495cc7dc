/*
 * Holds a line's points and works out their world positions and bounds on request. Neither result
 * is stored here, so each call reflects the current points, widths and transform. A bad index or
 * count is reported and leaves the points unchanged.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{

void LineRenderer::SetPositionCount(int count)
{
    if (!VL_VERIFY(count >= 0, "LineRenderer: a negative point count ({}) is refused", count))
        return;
    // Added points start at the origin; shrinking drops points from the end.
    mPoints.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
}

glm::vec3 LineRenderer::GetPosition(int index) const
{
    if (!VL_VERIFY(index >= 0 && index < PositionCount(), "LineRenderer: no point {} (it has {})", index,
                   PositionCount()))
        return glm::vec3(0.0f);
    return mPoints[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position)
{
    if (!VL_VERIFY(index >= 0 && index < PositionCount(), "LineRenderer: no point {} (it has {})", index,
                   PositionCount()))
        return;
    mPoints[static_cast<std::size_t>(index)] = position;
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const
{
    if (useWorldSpace)
        return mPoints;
    std::vector<glm::vec3> world;
    world.reserve(mPoints.size());
    const glm::mat4& m = GetTransform().LocalToWorld();
    for (const glm::vec3& p : mPoints)
        world.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return world;
}

std::optional<Bounds> LineRenderer::WorldBounds() const
{
    const std::vector<glm::vec3> points = WorldPoints();
    if (points.empty())
        return std::nullopt;
    // Starting at the first point keeps the box to the line's own points.
    Bounds bounds = Bounds::FromMinMax(points.front(), points.front());
    for (const glm::vec3& p : points)
        bounds.Encapsulate(p);
    // The points are only the strip's centre line, so the box is widened by the larger end width
    // to allow for its edges.
    bounds.Expand(std::max(startWidth, endWidth));
    return bounds;
}

void LineRenderer::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "useWorldSpace", useWorldSpace);
    Field(visitor, "startWidth", startWidth);
    Field(visitor, "endWidth", endWidth);
    Field(visitor, "positions", mPoints);
}

} // namespace Engine
