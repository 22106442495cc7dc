/*
 * Turns pointer samples into handler calls on scene objects. Each update takes one sample,
 * compares it with the state kept from the last one to tell press, hold and release apart,
 * raycasts the root canvases from front to back, and sends events to the hit object or its nearest
 * ancestor with a fitting handler. The objects that took the press, the drag and the hover are
 * held as handles between frames, because handlers may destroy or disable them. Samples must
 * therefore arrive in order.
 */
#include "engine/ui/canvas/EventSystem.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/PointerHandlers.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <glm/geometric.hpp>

#include <vector>

namespace Engine
{

VL_REGISTER_COMPONENT(EventSystem);

void EventSystem::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "dragThreshold", dragThreshold);
}

void EventSystem::Inject(Injection& injection)
{
    // The source is optional: without one, Update sends no events, and samples can still be fed
    // through ProcessPointer.
    injection.Optional(mSource);
}

void EventSystem::Update()
{
    if (mSource)
        ProcessPointer(mSource->Sample());
}

namespace
{
// Where the screen ray meets the graphic's plane, in the graphic's space.
bool ScreenToGraphicLocal(const ScreenProjection* projection, Graphic& graphic, const glm::vec2& screen,
                          glm::vec2& local)
{
    const RectTransform* rect = graphic.Rect();
    // A graphic whose object has no RectTransform can't be hit.
    return rect && RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, projection, local);
}
} // namespace

Ref<GameObject> EventSystem::Raycast(const glm::vec2& screen)
{
    std::vector<Canvas*> canvases = Canvas::RootCanvases(GetWorld());
    // The canvases and, below, their entries are walked backwards, so what is drawn last is tested
    // first and the first hit ends the search.
    for (auto canvasIt = canvases.rbegin(); canvasIt != canvases.rend(); ++canvasIt)
    {
        Canvas& canvas = **canvasIt;
        // Brings the draw entries up to date before they are tested, since their rects, clips and
        // flags decide the hit.
        canvas.Rebuild();
        glm::vec2 canvasPoint;
        if (!canvas.ScreenToCanvasPoint(screen, canvasPoint))
            continue;
        ScreenProjection projection;
        // A null camera is passed on when the canvas reports no projection.
        const ScreenProjection* camera = canvas.Projection(projection) ? &projection : nullptr;
        const auto& entries = canvas.DrawEntries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            // Entries hold handles, so a graphic destroyed since the entry was made comes back
            // null and is skipped.
            Graphic* graphic = it->graphic.Get();
            if (!graphic || !graphic->RaycastTarget() || !it->blocksRaycasts ||
                !graphic->IsActiveAndEnabled())
                continue;
            // The clip is compared in canvas space, while the hit test below needs the point in
            // the graphic's own space; hence two conversions of one screen point.
            if (it->clipped && !it->clip.Contains(canvasPoint))
                continue;
            glm::vec2 local;
            if (ScreenToGraphicLocal(camera, *graphic, screen, local) && graphic->HitTest(local, it->rect))
                return graphic->Owner().GetRef();
        }
    }
    return {};
}

// Compares the ancestor chains of the old and new hover, both listed from the object up to its
// root. Moving from A to B under a common parent P sends exit to A and enter to B, and nothing to
// P. A null hit leaves the whole old chain.
void EventSystem::UpdateEnterExit(GameObject* hit)
{
    GameObject* previous = mPointer.pointerEnter.Get();
    if (previous == hit)
        return;
    // Exit the old chain up to the common ancestor, enter the new one.
    auto chain = [](GameObject* object)
    {
        // Handles rather than pointers, as an exit or enter handler may destroy objects further
        // along the chain.
        std::vector<Ref<GameObject>> nodes;
        for (Transform* node = object ? &object->GetTransform() : nullptr; node; node = node->Parent())
            nodes.emplace_back(&node->Owner());
        return nodes;
    };
    const std::vector<Ref<GameObject>> oldChain = chain(previous);
    const std::vector<Ref<GameObject>> newChain = chain(hit);
    auto contains = [](const std::vector<Ref<GameObject>>& nodes, const Ref<GameObject>& node)
    {
        for (const auto& n : nodes)
            if (n == node)
                return true;
        return false;
    };
    // Set before the events go out, so handlers already see the new hover target in the event
    // data.
    mPointer.pointerEnter = hit ? hit->GetRef() : Ref<GameObject>();
    for (const auto& node : oldChain)
    {
        // Once one node is shared, all its ancestors are too, so the loop can stop here.
        if (contains(newChain, node))
            break;
        ExecuteEvent<IPointerExitHandler>(node.Get(),
                                          [&](IPointerExitHandler& h) { h.OnPointerExit(mPointer); });
    }
    for (const auto& node : newChain)
    {
        if (contains(oldChain, node))
            break;
        ExecuteEvent<IPointerEnterHandler>(node.Get(),
                                           [&](IPointerEnterHandler& h) { h.OnPointerEnter(mPointer); });
    }
}

void EventSystem::ProcessPointer(const PointerSample& sample)
{
    // Done before the raycast, so that the canvases map the point with the screen size this sample
    // belongs to.
    if (sample.screenSize.x > 0 && sample.screenSize.y > 0)
        for (Canvas* canvas : Canvas::RootCanvases(GetWorld()))
            canvas->SetScreenSize(sample.screenSize);
    PointerEventData& p = mPointer;
    // The first sample has no predecessor, so its delta is zero instead of a jump from the origin.
    p.delta = mHasPosition ? sample.position - p.position : glm::vec2(0.0f);
    p.position = sample.position;
    mHasPosition = true;
    // Both edges need last frame's mWasDown, which is overwritten just after.
    const bool pressedNow = sample.down && !mWasDown;
    const bool releasedNow = !sample.down && mWasDown;
    mWasDown = sample.down;

    // A press or drag whose object went inactive is over: the object reset
    // itself as it was disabled, and a release or drag reaching it after it
    // came back would belong to a press it no longer knows.
    auto gone = [](const Ref<GameObject>& object) { return object.Get() && !object->IsActiveInHierarchy(); };
    // Dropping the press also drops the click. Destroyed objects need no handling here: their
    // handles give null, and ExecuteEvent ignores null.
    if (gone(p.pointerPress) || gone(p.rawPointerPress))
    {
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
        p.eligibleForClick = false;
    }
    if (gone(p.pointerDrag))
    {
        p.pointerDrag.Reset();
        p.dragging = false;
    }

    // A finger that is up hovers over nothing (touch screens have no hover).
    p.currentRaycast = sample.down || releasedNow ? Raycast(sample.position) : Ref<GameObject>();
    GameObject* hit = p.currentRaycast.Get();

    if (pressedNow)
    {
        p.pressed = true;
        p.pressPosition = sample.position;
        // The finger may land far from where it last lifted; that distance is not movement.
        p.delta = glm::vec2(0.0f);
        p.eligibleForClick = true;
        p.dragging = false;
        UpdateEnterExit(hit);
        // Down goes to the nearest handler at or above the hit, and that same object is kept for
        // the release.
        GameObject* pressHandler = FindEventHandler<IPointerDownHandler>(hit);
        ExecuteEvent<IPointerDownHandler>(pressHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // Objects that only click still take the press.
        if (!pressHandler)
            pressHandler = FindEventHandler<IPointerClickHandler>(hit);
        p.pointerPress = pressHandler ? pressHandler->GetRef() : Ref<GameObject>();
        p.rawPointerPress = p.currentRaycast;
        // Looked up separately from the press, so a button can take the press while a scroll view
        // above it takes the drag.
        GameObject* drag = FindEventHandler<IDragHandler>(hit);
        p.pointerDrag = drag ? drag->GetRef() : Ref<GameObject>();
    }
    else if (sample.down)
    {
        UpdateEnterExit(hit);
        GameObject* drag = p.pointerDrag.Get();
        // Measured from the press point, not per frame, so slow movement adds up. With a threshold
        // of 10, a press at (100, 100) starts dragging at (106, 108), where the length is exactly
        // 10.
        if (drag && !p.dragging && glm::length(sample.position - p.pressPosition) >= dragThreshold)
        {
            p.dragging = true;
            ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            // When one object holds both press and drag, it keeps the press and may still be
            // clicked on release.
            if (!(p.pointerPress == p.pointerDrag))
            {
                // The drag belongs to something else (the scroll view under a
                // button): the button is released and will not click.
                ExecuteEvent<IPointerUpHandler>(p.pointerPress.Get(),
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
                p.eligibleForClick = false;
                p.pointerPress.Reset();
                p.rawPointerPress.Reset();
            }
        }
        // Runs in the frame the drag begins as well, so the movement that crossed the threshold is
        // delivered. A finger held still sends nothing.
        if (p.dragging && p.delta != glm::vec2(0.0f))
            ExecuteEvent<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
    }
    else if (releasedNow)
    {
        p.pressed = false;
        // The last movement is delivered before up, click and end-drag, so the drag ends at the
        // release position.
        if (p.dragging && p.delta != glm::vec2(0.0f))
            ExecuteEvent<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
        ExecuteEvent<IPointerUpHandler>(p.pointerPress.Get(),
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* clickHandler = FindEventHandler<IPointerClickHandler>(p.currentRaycast.Get());
        // The nearest click handler under the release point must be the very object that took the
        // press; sliding off a button before lifting sends up but no click.
        if (p.eligibleForClick && clickHandler && p.pointerPress.Get() == clickHandler)
            ExecuteEvent<IPointerClickHandler>(clickHandler,
                                               [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        if (p.dragging)
            ExecuteEvent<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        // Cleared only after the events above, whose handlers read these fields from the event
        // data.
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
        p.pointerDrag.Reset();
        p.dragging = false;
        p.eligibleForClick = false;
        // With the finger up nothing is hovered, so every object still entered gets its exit.
        UpdateEnterExit(nullptr);
        p.currentRaycast.Reset();
    }
}

} // namespace Engine
