#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Engine
{

Frustum::Frustum(const glm::mat4& viewProjection)
{
    // Gribb and Hartmann: each plane is the last row plus or minus a row.
    const glm::mat4 m = glm::transpose(viewProjection);
    mPlanes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : mPlanes)
        plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Intersects(const Bounds& bounds) const
{
    const glm::vec3 center = bounds.Center();
    const glm::vec3 extents = bounds.Extents();
    for (const glm::vec4& plane : mPlanes)
    {
        const glm::vec3 n(plane);
        const float radius = glm::dot(extents, glm::abs(n));
        if (glm::dot(n, center) + plane.w < -radius)
            return false;
    }
    return true;
}

} // namespace Engine
