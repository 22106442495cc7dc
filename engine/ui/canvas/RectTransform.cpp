/*
 * Places an element's pivot inside its parent's rect and keeps the anchored position and the
 * Transform's local position in step. The local xy is the anchor reference plus the anchored
 * position; WriteLocal goes from anchors to Transform, and SyncFromTransform reads moves made on
 * the Transform back. Anchors, pivot and size change only after a sync, then Refresh runs from
 * this element down, parents before children.
 */
#include "engine/ui/canvas/RectTransform.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

VL_REGISTER_COMPONENT(RectTransform);

namespace
{
// Takes a fraction per axis, so x and y of the pivot act independently.
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t)
{
    return a + (b - a) * t;
}
} // namespace

void RectTransform::Reflect(FieldVisitor& visitor)
{
    SyncFromTransform();
    Field(visitor, "anchorMin", mAnchorMin);
    Field(visitor, "anchorMax", mAnchorMax);
    Field(visitor, "pivot", mPivot);
    Field(visitor, "anchoredPosition", mAnchoredPosition);
    Field(visitor, "sizeDelta", mSizeDelta);
}

void RectTransform::Awake()
{
    // An element already placed by a setter or by Refresh is left where it is.
    if (!mPlaced)
    {
        mAnchorRef = AnchorReference(ParentRect());
        WriteLocal();
    }
}

RectTransform* RectTransform::ParentRectTransform() const
{
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::ParentRect() const
{
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->Rect() : UiRect{};
}

glm::vec2 RectTransform::AnchorReference(const UiRect& parentRect) const
{
    // With a parent rect from (-100,-50) to (100,50), point anchors at (1,1) give (100,50), and
    // anchors 0 to 1 with a centred pivot give (0,0).
    return parentRect.position + parentRect.size * Lerp(mAnchorMin, mAnchorMax, mPivot);
}

UiRect RectTransform::ComputeRect(const UiRect& parentRect) const
{
    // A parent width of 200, anchors 0 to 1 and a size delta of -20 give 180; with pivot 0.5 the
    // rect starts at x = -90.
    const glm::vec2 size = parentRect.size * (mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-mPivot * size, size};
}

UiRect RectTransform::Rect() const
{
    // Worked out afresh up the chain of parents, so it doesn't depend on Refresh having run.
    return ComputeRect(ParentRect());
}

void RectTransform::SyncFromTransform() const
{
    // Until the first WriteLocal the local position says nothing about the anchored one, so
    // reading it back would lose the stored value.
    if (!mPlaced)
        return;
    const glm::vec3& local = GetTransform().LocalPosition();
    const glm::vec2 xy{local.x, local.y};
    const Transform* parent = GetTransform().Parent();
    const Ref<GameObject> parentObject = parent ? parent->Owner().GetRef() : Ref<GameObject>();
    const bool reparented = !(parentObject == mAnchorParent);
    mAnchorParent = parentObject;
    if (xy != mWrittenLocal)
    {
        // Moved under another parent keeping its world place: the new local
        // position is measured from the new parent, so is its anchor point.
        // (A move that keeps the local position keeps the anchored one, and
        // the next layout places it against the new parent's anchors.)
        if (reparented)
            mAnchorRef = AnchorReference(ParentRect());
        // With reference 100 and anchored 10, the local x is 110; a tween to 130 makes the
        // anchored x 30.
        mAnchoredPosition = xy - mAnchorRef;
        mWrittenLocal = xy;
    }
}

glm::vec2 RectTransform::AnchoredPosition() const
{
    SyncFromTransform();
    return mAnchoredPosition;
}

glm::vec3 RectTransform::AnchoredPosition3D() const
{
    const glm::vec2 xy = AnchoredPosition();
    return {xy, GetTransform().LocalPosition().z};
}

void RectTransform::WriteLocal()
{
    Transform& transform = GetTransform();
    const glm::vec2 xy = mAnchorRef + mAnchoredPosition;
    const glm::vec3& local = transform.LocalPosition();
    if (local.x != xy.x || local.y != xy.y)
        transform.SetLocalPosition({xy, local.z});
    // Remembering what was written keeps the next sync from taking it for an outside move.
    mWrittenLocal = xy;
    const Transform* parent = transform.Parent();
    mAnchorParent = parent ? parent->Owner().GetRef() : Ref<GameObject>();
    mPlaced = true;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position)
{
    SyncFromTransform();
    // The parent's rect may have changed since the last Refresh, so the reference is taken anew.
    // Children need no refresh, as this rect's size stays the same.
    mAnchorRef = AnchorReference(ParentRect());
    mAnchoredPosition = position;
    WriteLocal();
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& position)
{
    SetAnchoredPosition({position.x, position.y});
    const glm::vec3& local = GetTransform().LocalPosition();
    if (local.z != position.z)
        GetTransform().SetLocalPosition({local.x, local.y, position.z});
}

void RectTransform::SetAnchorMin(const glm::vec2& anchor)
{
    SetAnchors(anchor, mAnchorMax);
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor)
{
    SetAnchors(mAnchorMin, anchor);
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max)
{
    // Takes in a pending move while the old anchors still stand, because a changed parent makes
    // the sync recompute the reference from them.
    SyncFromTransform();
    mAnchorMin = min;
    mAnchorMax = max;
    RefreshSubtree();
}

void RectTransform::SetPivot(const glm::vec2& pivot)
{
    SyncFromTransform();
    // The anchored position is kept, so the rect shifts about it: at width 100, going from pivot
    // 0.5 to 0 turns -50..50 into 0..100.
    mPivot = pivot;
    RefreshSubtree();
}

void RectTransform::SetSizeDelta(const glm::vec2& size)
{
    SyncFromTransform();
    mSizeDelta = size;
    RefreshSubtree();
}

void RectTransform::SetSizeWithCurrentAnchors(ERectAxis axis, float size)
{
    const int i = axis == ERectAxis::Horizontal ? 0 : 1;
    const UiRect parent = ParentRect();
    glm::vec2 delta = mSizeDelta;
    // In a parent 200 wide, anchors 0.25 to 0.75 span 100, so a size of 160 needs a delta of 60.
    delta[i] = size - parent.size[i] * (mAnchorMax[i] - mAnchorMin[i]);
    SetSizeDelta(delta);
}

UiRect RectTransform::Refresh(const UiRect& parentRect)
{
    // Must come before the new reference is stored, since a move of the Transform is measured
    // against the old one.
    SyncFromTransform();
    const glm::vec2 ref = AnchorReference(parentRect);
    if (!mPlaced || ref != mAnchorRef)
    {
        mAnchorRef = ref;
        WriteLocal();
    }
    const UiRect rect = ComputeRect(parentRect);
    // The rect is relative to the pivot, so moving the element alone doesn't bump the version.
    if (!(rect == mLastRect))
    {
        mLastRect = rect;
        ++mRectVersion;
    }
    return rect;
}

namespace
{
// The walk stops at a child without a RectTransform, leaving everything below it untouched.
void RefreshChildren(Transform& transform, const UiRect& rect)
{
    for (Transform* child : transform.Children())
        if (auto* childRect = child->Owner().GetComponent<RectTransform>())
            RefreshChildren(*child, childRect->Refresh(rect));
}
} // namespace

void RectTransform::RefreshSubtree()
{
    // Children keep their anchored positions: only their anchor references
    // move, so the local positions below follow at once, not next frame.
    RefreshChildren(GetTransform(), Refresh(ParentRect()));
}

glm::vec3 RectTransform::WorldPosition() const
{
    return GetTransform().Position();
}

void RectTransform::SetWorldPosition(const glm::vec3& world)
{
    // Without a first placement the sync below would return early and a later Awake would
    // overwrite the world position.
    if (!mPlaced)
    {
        mAnchorRef = AnchorReference(ParentRect());
        WriteLocal();
    }
    // This sync settles earlier moves and a changed parent; the one after SetPosition turns the
    // new place into an anchored position.
    SyncFromTransform();
    GetTransform().SetPosition(world);
    SyncFromTransform();
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const
{
    const UiRect rect = Rect();
    const Transform& transform = GetTransform();
    corners[0] = transform.TransformPoint({rect.XMin(), rect.YMin(), 0.0f});
    corners[1] = transform.TransformPoint({rect.XMin(), rect.YMax(), 0.0f});
    corners[2] = transform.TransformPoint({rect.XMax(), rect.YMax(), 0.0f});
    corners[3] = transform.TransformPoint({rect.XMax(), rect.YMin(), 0.0f});
}

} // namespace Engine
