#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine
{

// An axis-aligned box in one space (local or world). Where "no bounds" is a
// possible answer the API returns std::optional<Bounds> instead of an empty
// box, so a union never swallows an invalid value.
class Bounds
{
public:
    Bounds() = default;
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size);

    const glm::vec3& Min() const { return mMin; }
    const glm::vec3& Max() const { return mMax; }
    glm::vec3 Center() const { return (mMin + mMax) * 0.5f; }
    glm::vec3 Size() const { return mMax - mMin; }
    glm::vec3 Extents() const { return (mMax - mMin) * 0.5f; }

    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    bool Contains(const glm::vec3& point) const;
    bool Intersects(const Bounds& other) const;

    // The box around this box after an affine transform (the eight corners
    // transformed, which is exact for the box, loose for what it holds).
    Bounds Transformed(const glm::mat4& matrix) const;

    bool operator==(const Bounds&) const = default;

private:
    glm::vec3 mMin{0.0f};
    glm::vec3 mMax{0.0f};
};

} // namespace Engine
