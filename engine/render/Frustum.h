#pragma once

#include "engine/render/Bounds.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace Engine
{

// The six planes of a view-projection (GL clip space), for culling boxes.
class Frustum
{
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box is certainly outside (conservative).
    bool Intersects(const Bounds& bounds) const;

private:
    std::array<glm::vec4, 6> mPlanes; // inside where dot(plane.xyz, p) + plane.w >= 0
};

} // namespace Engine
