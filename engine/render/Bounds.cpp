/*
 * Builds, grows, tests and transforms axis-aligned boxes held as two corners. The factories sort
 * the corners, and the tests rely on min not exceeding max on each axis.
 */
#include "engine/render/Bounds.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine
{

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max)
{
    Bounds b;
    b.mMin = glm::min(min, max);
    b.mMax = glm::max(min, max);
    return b;
}

Bounds Bounds::FromCenterSize(const glm::vec3& center, const glm::vec3& size)
{
    // A negative size gives the same box as its absolute value.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return FromMinMax(center - half, center + half);
}

// A default box is the point at the origin, so growing one keeps the origin inside; start from
// FromMinMax(p, p) instead.
void Bounds::Encapsulate(const glm::vec3& point)
{
    mMin = glm::min(mMin, point);
    mMax = glm::max(mMax, point);
}

void Bounds::Encapsulate(const Bounds& other)
{
    mMin = glm::min(mMin, other.mMin);
    mMax = glm::max(mMax, other.mMax);
}

// The amount is the total per axis: 2 moves each face out by 1.
void Bounds::Expand(float amount)
{
    mMin -= glm::vec3(amount * 0.5f);
    mMax += glm::vec3(amount * 0.5f);
}

bool Bounds::Contains(const glm::vec3& p) const
{
    return p.x >= mMin.x && p.y >= mMin.y && p.z >= mMin.z && p.x <= mMax.x && p.y <= mMax.y && p.z <= mMax.z;
}

bool Bounds::Intersects(const Bounds& o) const
{
    // Boxes that merely touch count as intersecting.
    return mMin.x <= o.mMax.x && mMax.x >= o.mMin.x && mMin.y <= o.mMax.y && mMax.y >= o.mMin.y &&
           mMin.z <= o.mMax.z && mMax.z >= o.mMin.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const
{
    // Arvo's method: the new extent per axis is the sum of |m_ij| * extent_j.
    const glm::vec3 center = Center();
    const glm::vec3 extents = Extents();
    const glm::vec3 newCenter = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 newExtents(0.0f);
    // glm indexes column first, so m[j][i] is row i. A quarter turn about y takes extents (1, 2,
    // 3) to (3, 2, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            newExtents[i] += glm::abs(m[j][i]) * extents[j];
    return FromMinMax(newCenter - newExtents, newCenter + newExtents);
}

} // namespace Engine
