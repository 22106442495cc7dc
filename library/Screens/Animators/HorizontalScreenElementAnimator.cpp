#include "library/Screens/Animators/HorizontalScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(HorizontalScreenElementAnimator);

void HorizontalScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "easeShow", easeShow);
    Engine::Field(visitor, "showFrom", showFrom);
    Engine::Field(visitor, "easeHide", easeHide);
    Engine::Field(visitor, "hideTo", hideTo);
}

void HorizontalScreenElementAnimator::OnInitialize()
{
    AbstractScreenElementAnimator::OnInitialize();
    if (rect.IsValid())
        defaultPosition = rect->AnchoredPosition();
}

glm::vec2 HorizontalScreenElementAnimator::OffScreen(HorizontalDirections direction) const
{
    if (!rect.IsValid())
        return defaultPosition;
    // The width of the canvas the element is laid out in (canvas units, as
    // anchored positions are), so the element leaves the view at any window
    // size, not only at the reference one.
    const Engine::Canvas* canvas = Owner().GetComponentInParent<Engine::Canvas>(true);
    const float screenWidth = canvas ? canvas->Size().x : 0.0f;
    const float width = rect->Width();
    const float x = direction == HorizontalDirections::Right ? screenWidth + width : -width;
    return {x, rect->AnchoredPosition().y};
}

void HorizontalScreenElementAnimator::Show(bool instantly)
{
    Cancel();
    if (!rect.IsValid())
    {
        Finish();
        return;
    }
    if (instantly || !tweens)
    {
        rect->SetAnchoredPosition(defaultPosition);
        Finish();
        return;
    }
    rect->SetAnchoredPosition(OffScreen(showFrom));
    SetTween(Engine::TweenAnchoredPositionX(*tweens, *rect, defaultPosition.x, RealAnimationDuration())
                 .SetEase(Engine::Easing(easeShow)));
}

void HorizontalScreenElementAnimator::Hide(bool instantly)
{
    if (!rect.IsValid())
    {
        Finish();
        return;
    }
    if (tweens)
        tweens->KillTweensOf(rect.Get());
    const glm::vec2 away = OffScreen(hideTo);
    if (instantly || !tweens)
    {
        rect->SetAnchoredPosition(away);
        Finish();
        return;
    }
    SetTween(Engine::TweenAnchoredPositionX(*tweens, *rect, away.x, RealAnimationDuration())
                 .SetEase(Engine::Easing(easeHide)));
}

} // namespace LibraryOrlix::Screens
