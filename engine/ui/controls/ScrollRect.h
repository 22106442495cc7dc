#pragma once

#include "engine/core/Event.h"
#include "engine/render/UiRect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/canvas/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace Engine
{

class RectTransform;

enum class EMovementType
{
    Unrestricted,
    Elastic,
    Clamped,
};

template <>
struct EnumTraits<EMovementType>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Unrestricted", "Elastic", "Clamped"};
        return {names, 3};
    }
};

// A scroll view: dragging moves `content` inside `viewport` (its own rect
// when none). Elastic edges let the content be pulled past its ends with
// growing resistance and spring back over about `elasticity` seconds; a
// released drag coasts with its velocity, decaying by `decelerationRate`
// per second. Runs on real time. The normalised position is 0 at the
// left (bottom) end and 1 at the right (top) end.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler
{
    VL_COMPONENT(ScrollRect)
public:
    static constexpr ETick cTicks = ETick::LateUpdate;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    EMovementType movementType = EMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    glm::vec2 Velocity() const { return mVelocity; }
    void StopMovement() { mVelocity = glm::vec2(0.0f); }
    bool IsDragging() const { return mDragging; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Reflect(FieldVisitor& visitor) override;

    // Pull-back for a drag `overStretching` past an edge of a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void LateUpdate() override;
    // A view hidden mid-drag never hears the drag end: it lets go, and
    // springs back from its edge once shown again.
    void OnDisable() override;

private:
    RectTransform* View() const;
    UiRect ViewBounds() const;
    UiRect ContentBounds() const;
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    void SetContentPosition(glm::vec2 position);
    void SetNormalizedAxis(int axis, float value);
    bool LocalPointer(const PointerEventData& data, glm::vec2& local) const;

    glm::vec2 mVelocity{0.0f};
    bool mDragging = false;
    glm::vec2 mPointerStart{0.0f};
    glm::vec2 mContentStart{0.0f};
    glm::vec2 mPreviousPosition{0.0f};
    glm::vec2 mLastNormalized{-1.0f};
};

} // namespace Engine
