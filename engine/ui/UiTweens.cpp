/*
 * Creates tweens that animate one property of an interface component. Each public function passes
 * Drive a getter and a setter for its property, and Drive wraps them in a handle check, starts the
 * tween and links it to the component and its object. The value type follows from the end value,
 * so the same helper serves floats, vectors and colours.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

namespace Engine
{

namespace
{
// Setters go through handles: a component removed from a living object
// simply stops being driven.
template <class C, class T, class Get, class Set>
Tween Drive(TweenManager& tweens, C& component, const T& end, float duration, Get get, Set set)
{
    // Both lambdas capture this handle by value instead of the reference, because they outlive
    // this call. If the component has gone, the getter yields T{} and the setter does nothing.
    Ref<C> ref(&component);
    Tween tween = tweens.To<T>([ref, get] { return ref.IsValid() ? get(*ref.Get()) : T{}; },
                               [ref, set](const T& value)
                               {
                                   if (C* target = ref.Get())
                                       set(*target, value);
                               },
                               end, duration);
    // The link names both the owning object and the component: the first bounds the tween's life,
    // the second is what it can be found by.
    return tween.SetLink(ObjectTarget(component.Owner(), &component));
}
} // namespace

Tween TweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, float duration)
{
    // Writes both axes on each step, so it competes with a single-axis tween running on the same
    // rect.
    return Drive(
        tweens, rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const glm::vec2& v) { r.SetAnchoredPosition(v); });
}

Tween TweenAnchoredPositionX(TweenManager& tweens, RectTransform& rect, float end, float duration)
{
    return Drive(
        tweens, rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, const float& x) {
            // The other axis is read afresh at every step, not captured at the start. An X tween
            // to 100 and a Y tween to 50 can therefore run together from (0, 0), passing (50, 25)
            // halfway if both are linear and equally long.
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        });
}

Tween TweenAnchoredPositionY(TweenManager& tweens, RectTransform& rect, float end, float duration)
{
    return Drive(
        tweens, rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, const float& y) {
            // Mirror of the X version: x is taken from the rect's current position, so changes
            // made to it meanwhile survive.
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        });
}

Tween TweenSizeDelta(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, float duration)
{
    return Drive(
        tweens, rect, end, duration, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, const glm::vec2& v) { r.SetSizeDelta(v); });
}

Tween TweenFillAmount(TweenManager& tweens, UiImage& image, float end, float duration)
{
    // Drives the amount only; the image's type and fill method are left as they are.
    return Drive(
        tweens, image, end, duration, [](UiImage& i) { return i.FillAmount(); },
        [](UiImage& i, const float& v) { i.SetFillAmount(v); });
}

Tween TweenAlpha(TweenManager& tweens, Graphic& graphic, float end, float duration)
{
    // Shares the alpha channel with TweenColor. If both run on one graphic, whichever writes later
    // in a frame decides its alpha.
    return Drive(
        tweens, graphic, end, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, const float& v) { g.SetAlpha(v); });
}

Tween TweenColor(TweenManager& tweens, Graphic& graphic, const glm::vec4& end, float duration)
{
    // The end value's alpha counts too: ending on (1, 1, 1, 0) fades the graphic out while it
    // turns white.
    return Drive(
        tweens, graphic, end, duration, [](Graphic& g) { return g.Color(); },
        [](Graphic& g, const glm::vec4& v) { g.SetColor(v); });
}

Tween TweenAlpha(TweenManager& tweens, CanvasGroup& group, float end, float duration)
{
    // A group's alpha is a plain field, so it is assigned directly. The canvas gathers the
    // combined group alpha into its draw entries when it walks the tree, which is how the fade
    // reaches the graphics below.
    return Drive(
        tweens, group, end, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, const float& v) { g.alpha = v; });
}

} // namespace Engine
