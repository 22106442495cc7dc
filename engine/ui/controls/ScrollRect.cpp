/*
 * Scrolls by writing the content's anchored position, which changes through pointer drags, the
 * spring and coast in LateUpdate, and the normalised setters. Edge checks are made in the view's
 * local space: ContentBounds measures the content there and CalculateOffset gives the shift that
 * brings it back to an edge. OnBeginDrag records the start points that OnDrag depends on.
 * LateUpdate measures the velocity while a drag lasts, spends it after release, and is the one
 * place that raises onValueChanged.
 */
#include "engine/ui/controls/ScrollRect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/PointerEventData.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(ScrollRect);

namespace
{
// Critically damped spring towards `target` (the spring-back of the edges).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // Keeps the division below finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that would cross the target lands on it instead and ends with zero velocity, so the
    // edge does not bounce.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}
} // namespace

void ScrollRect::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "content", content);
    Field(visitor, "viewport", viewport);
    Field(visitor, "horizontal", horizontal);
    Field(visitor, "vertical", vertical);
    Field(visitor, "movementType", movementType);
    Field(visitor, "elasticity", elasticity);
    Field(visitor, "inertia", inertia);
    Field(visitor, "decelerationRate", decelerationRate);
}

float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result grows ever more slowly and stays below viewSize. With a stretch of 100 in a view
    // of 200: 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is about 43. The sign follows
    // the stretch.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::View() const
{
    if (RectTransform* view = viewport.Get())
        return view;
    return Owner().GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const
{
    RectTransform* view = View();
    return view ? view->Rect() : UiRect{};
}

// The content's world corners are taken into the view's local space, so the result compares
// directly with ViewBounds even if the content is scaled or rotated; then it is the box around the
// corners.
UiRect ScrollRect::ContentBounds() const
{
    RectTransform* view = View();
    RectTransform* body = content.Get();
    if (!view || !body)
        return {};
    glm::vec3 corners[4];
    body->GetWorldCorners(corners);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : corners)
    {
        const glm::vec2 p(view->GetTransform().InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    UiRect bounds = UiRect::FromMinMax(lo, hi);
    // Content smaller than the view rests where its pivot says.
    const UiRect viewBounds = ViewBounds();
    // Padding a short content up to the view's size lets the edge checks treat it like a long one.
    // Content 60 tall in a view of 100 with pivot 1 gets all 40 units added below, so it rests
    // against the top.
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = viewBounds.size[axis] - bounds.size[axis];
        if (excess > 0.0f)
        {
            bounds.position[axis] -= excess * body->Pivot()[axis];
            bounds.size[axis] = viewBounds.size[axis];
        }
    }
    return bounds;
}

// Returns the correction needed if the content were moved by `delta` from where it is now. With a
// view from 0 to 100, content whose low edge would land at 10 gets -10, and content whose high
// edge would land at 90 gets +10. ContentBounds is never shorter than the view, so both ends
// cannot be open at once, and the 0.001 margin ignores rounding.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const
{
    glm::vec2 offset(0.0f);
    if (movementType == EMovementType::Unrestricted)
        return offset;
    const UiRect view = ViewBounds();
    const UiRect bounds = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!axes[axis])
            continue;
        const float min = bounds.Min()[axis] + delta[axis];
        const float max = bounds.Max()[axis] + delta[axis];
        const float minOffset = view.Min()[axis] - min;
        const float maxOffset = view.Max()[axis] - max;
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

// Axes that are switched off keep their current coordinate, and an unchanged position is not
// written.
void ScrollRect::SetContentPosition(glm::vec2 position)
{
    RectTransform* body = content.Get();
    if (!body)
        return;
    const glm::vec2 current = body->AnchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        body->SetAnchoredPosition(position);
}

bool ScrollRect::LocalPointer(const PointerEventData& data, glm::vec2& local) const
{
    RectTransform* view = View();
    return view &&
           RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, nullptr, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    // When the pointer cannot be mapped, mDragging stays false and the OnDrag calls that follow
    // are ignored.
    if (!content.IsValid() || !LocalPointer(data, mPointerStart))
        return;
    // Grabbing a coasting view stops it.
    mVelocity = glm::vec2(0.0f);
    mContentStart = content->AnchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    glm::vec2 local;
    if (!mDragging || !content.IsValid() || !LocalPointer(data, local))
        return;
    // Worked out from the start of the drag rather than added up per event, so the rubber
    // resistance does not compound and moving the finger back retraces the same path.
    glm::vec2 position = mContentStart + (local - mPointerStart);
    // The bounds are measured at the present position, so the check needs the move relative to it,
    // not to the drag's start.
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == EMovementType::Elastic)
    {
        // The position is now exactly on the edge; this lets it out again by the damped amount.
        // Pulled 100 too far in a view of 200, the offset is -100 and the content ends about 43
        // past the edge.
        const UiRect view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], view.size[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/)
{
    // mVelocity is kept: LateUpdate coasts on it.
    mDragging = false;
}

void ScrollRect::OnDisable()
{
    mDragging = false;
    mVelocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate()
{
    RectTransform* body = content.Get();
    if (!body)
        return;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    // The spring and coast wait while a finger holds the content, and a zero time step changes
    // nothing.
    if (!mDragging && dt > 0.0f && (offset != glm::vec2(0.0f) || mVelocity != glm::vec2(0.0f)))
    {
        glm::vec2 position = body->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            // An overstretched edge springs back even with inertia off. The spring starts from the
            // coasting velocity, so a flick runs past the edge before it returns.
            if (movementType == EMovementType::Elastic && offset[axis] != 0.0f)
            {
                float speed = mVelocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                // Under 1 unit per second counts as rest; decay alone would keep shrinking the
                // speed without a clear end.
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                mVelocity[axis] = speed;
            }
            else if (inertia)
            {
                // The power of dt makes the decay independent of frame rate. At a rate of 0.135,
                // 1000 units per second become about 367 after half a second and 135 after a whole
                // one, however many frames that takes.
                mVelocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(mVelocity[axis]) < 1.0f)
                    mVelocity[axis] = 0.0f;
                position[axis] += mVelocity[axis] * dt;
            }
            else
                mVelocity[axis] = 0.0f;
        }
        // Clamped content is corrected before it is written, so coasting never shows it past an
        // edge.
        if (movementType == EMovementType::Clamped)
            position += CalculateOffset(position - body->AnchoredPosition());
        SetContentPosition(position);
    }
    if (mDragging && inertia && dt > 0.0f)
    {
        // Taken from how far the content really moved, rubber resistance included. The blend
        // smooths uneven pointer events: a frame of 0.02 s takes over 0.2 of the difference, and
        // the cap at 1 stops long frames from overshooting.
        const glm::vec2 newVelocity = (body->AnchoredPosition() - mPreviousPosition) / dt;
        mVelocity = mVelocity + (newVelocity - mVelocity) * std::min(1.0f, dt * 10.0f);
    }
    // Updated while idle too, so the first frame of a drag measures only its own movement.
    mPreviousPosition = body->AnchoredPosition();
    // Comparing once per frame catches drags, coasting and programmatic moves alike, and several
    // moves within a frame raise one event.
    const glm::vec2 normalized = NormalizedPosition();
    if (normalized != mLastNormalized)
    {
        mLastNormalized = normalized;
        onValueChanged.Invoke(normalized);
    }
}

glm::vec2 ScrollRect::NormalizedPosition()
{
    const UiRect view = ViewBounds();
    const UiRect bounds = ContentBounds();
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float range = bounds.size[axis] - view.size[axis];
        // With a view of 100 starting at 0 and content of 300 starting at -50, this is 50 / 200 =
        // 0.25. Content pulled past an end gives values outside 0 to 1; content that does not
        // exceed the view gives 0.
        result[axis] = range > 0.001f ? (view.Min()[axis] - bounds.Min()[axis]) / range : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedAxis(int axis, float value)
{
    RectTransform* body = content.Get();
    if (!body || !VL_VERIFY(std::isfinite(value), "ScrollRect on '{}': normalised position {} is not finite",
                            Owner().Name(), value))
        return;
    const UiRect view = ViewBounds();
    const UiRect bounds = ContentBounds();
    const float range = bounds.size[axis] - view.size[axis];
    // The inverse of NormalizedPosition. For 0.25 over a range of 200 the content's low edge
    // belongs 50 below the view's; the anchored position then shifts by the distance still
    // missing. The value is not clamped.
    const float wantedMin = view.Min()[axis] - value * std::max(range, 0.0f);
    glm::vec2 anchored = body->AnchoredPosition();
    anchored[axis] += wantedMin - bounds.Min()[axis];
    // Programmatic moves are not limited to the drag axes.
    if (anchored != body->AnchoredPosition())
        body->SetAnchoredPosition(anchored);
    // Otherwise leftover coasting would carry the content away from the requested place.
    mVelocity[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position)
{
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedAxis(0, value);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedAxis(1, value);
}

} // namespace Engine
