#pragma once

#include "engine/render/UiRect.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{

// The two axes of an interface rectangle (not the physics axes).
enum class ERectAxis
{
    Horizontal,
    Vertical,
};

// The rectangle of an interface element, placed inside its parent's
// rectangle by anchors (fractions of the parent rect, min and max), a pivot
// (fraction of its own rect), an anchored position (pivot relative to the
// anchor reference point) and a size delta (size minus the anchors' span).
// With point anchors (min == max) the size delta is the size; with stretch
// anchors it is what is added to the span.
//
// The object's Transform stays the single truth for position, rotation and
// scale: the anchored position is a view of the local position, so code
// that moves the Transform (a tween of the local y) and code that sets the
// anchored position agree. The RectTransform writes the local position only
// when its parent's rect, its anchors or its anchored position change.
// Rotation and scale come straight from the Transform, about the pivot.
class RectTransform final : public Component
{
    VL_COMPONENT(RectTransform)
public:
    static constexpr bool cDisallowMultiple = true;

    glm::vec2 AnchorMin() const { return mAnchorMin; }
    glm::vec2 AnchorMax() const { return mAnchorMax; }
    glm::vec2 Pivot() const { return mPivot; }
    glm::vec2 SizeDelta() const { return mSizeDelta; }
    glm::vec2 AnchoredPosition() const;
    glm::vec3 AnchoredPosition3D() const;

    void SetAnchorMin(const glm::vec2& anchor);
    void SetAnchorMax(const glm::vec2& anchor);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& pivot);
    void SetSizeDelta(const glm::vec2& size);
    void SetAnchoredPosition(const glm::vec2& position);
    void SetAnchoredPosition3D(const glm::vec3& position);
    // Size along one axis, whatever the anchors (the size delta absorbs the
    // difference to the anchors' span).
    void SetSizeWithCurrentAnchors(ERectAxis axis, float size);
    void SetWidth(float width) { SetSizeWithCurrentAnchors(ERectAxis::Horizontal, width); }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(ERectAxis::Vertical, height); }

    // The rect in the object's own space: (0,0) is the pivot.
    UiRect Rect() const;
    float Width() const { return Rect().Width(); }
    float Height() const { return Rect().Height(); }
    glm::vec2 Size() const { return Rect().size; }
    // The parent's rect in the parent's own space (an object whose parent is
    // no RectTransform sees an empty rect at its parent's origin).
    UiRect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // World placement of the pivot, and the four corners of the rect in world
    // space (bottom-left, top-left, top-right, bottom-right).
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& world);
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;

    // Brings the local position in line with `parentRect` (the parent's rect
    // in its own space) and returns this rect. The canvas calls this for
    // every element top-down once per frame; it costs a few compares when
    // nothing moved.
    UiRect Refresh(const UiRect& parentRect);
    // Bumped whenever the rect's size or the anchors change (graphics
    // rebuild their geometry when it moves).
    std::uint32_t RectVersion() const { return mRectVersion; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    glm::vec2 AnchorReference(const UiRect& parentRect) const;
    UiRect ComputeRect(const UiRect& parentRect) const;
    void SyncFromTransform() const;
    void WriteLocal();
    void RefreshSubtree();

    glm::vec2 mAnchorMin{0.5f};
    glm::vec2 mAnchorMax{0.5f};
    glm::vec2 mPivot{0.5f};
    glm::vec2 mSizeDelta{100.0f};
    mutable glm::vec2 mAnchoredPosition{0.0f};
    // The anchor reference the local position was last written against, and
    // the local xy written then: a different local xy means someone moved
    // the Transform, and the anchored position follows it.
    mutable glm::vec2 mAnchorRef{0.0f};
    mutable glm::vec2 mWrittenLocal{0.0f};
    // The parent the local position was last read under.
    mutable Ref<GameObject> mAnchorParent;
    mutable bool mPlaced = false;
    std::uint32_t mRectVersion = 1;
    UiRect mLastRect;
};

} // namespace Engine
