/*
 * Stores a rectangle as a corner and a size and derives the far edges on each read, so changing
 * `position` moves the whole rectangle without resizing it.
 */
#pragma once

#include <glm/vec2.hpp>

#include <glm/common.hpp>

namespace Engine
{

// An axis-aligned rectangle in canvas units: `position` is the min corner
// (bottom-left, y up), `size` its extent.
struct UiRect
{
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    float XMin() const { return position.x; }
    float YMin() const { return position.y; }
    float XMax() const { return position.x + size.x; }
    float YMax() const { return position.y + size.y; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }

    bool Contains(const glm::vec2& point) const
    {
        // All four edges are inclusive, so a point on a border shared by two rectangles is in
        // both.
        return point.x >= XMin() && point.x <= XMax() && point.y >= YMin() && point.y <= YMax();
    }
    UiRect Intersect(const UiRect& other) const
    {
        const glm::vec2 lo = glm::max(Min(), other.Min());
        // Holding `hi` at or above `lo` gives disjoint rectangles a size of zero instead of a
        // negative one: spans 0 to 2 and 5 to 7 yield width 0 at 5.
        const glm::vec2 hi = glm::max(lo, glm::min(Max(), other.Max()));
        return {lo, hi - lo};
    }
    static UiRect FromMinMax(const glm::vec2& min, const glm::vec2& max) { return {min, max - min}; }

    friend bool operator==(const UiRect& a, const UiRect& b)
    {
        return a.position == b.position && a.size == b.size;
    }
};

} // namespace Engine
