#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Engine
{

// A camera-facing strip through a list of points: the opponents' laser aim
// lines. Points are in the object's local space unless useWorldSpace.
// Colours blend from start to end along the line; without a material it is
// drawn unlit and alpha blended.
class LineRenderer final : public Component
{
    VL_COMPONENT(LineRenderer)
public:
    static constexpr bool cDisallowMultiple = true;

    bool useWorldSpace = false;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    MaterialPtr material;

    int PositionCount() const { return static_cast<int>(mPoints.size()); }
    void SetPositionCount(int count);
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(std::vector<glm::vec3> positions) { mPoints = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return mPoints; }
    // Both colours at once (the aim line's tween does this).
    void SetColors(const Color& start, const Color& end)
    {
        startColor = start;
        endColor = end;
    }

    std::vector<glm::vec3> WorldPoints() const;
    std::optional<Bounds> WorldBounds() const;

    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<glm::vec3> mPoints{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
};

} // namespace Engine
