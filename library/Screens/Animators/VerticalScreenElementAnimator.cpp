#include "library/Screens/Animators/VerticalScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(VerticalScreenElementAnimator);

void VerticalScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "easeShow", easeShow);
    Engine::Field(visitor, "showFrom", showFrom);
    Engine::Field(visitor, "easeHide", easeHide);
    Engine::Field(visitor, "hideTo", hideTo);
}

void VerticalScreenElementAnimator::OnInitialize()
{
    AbstractScreenElementAnimator::OnInitialize();
    if (rect.IsValid())
        defaultPosition = rect->AnchoredPosition();
}

glm::vec2 VerticalScreenElementAnimator::ScreenSize() const
{
    const auto* scaler = Owner().GetComponentInParent<Engine::CanvasScaler>(true);
    return scaler ? scaler->ReferenceResolution() : glm::vec2(1080.0f, 1920.0f);
}

glm::vec2 VerticalScreenElementAnimator::OffScreen(VerticalDirections direction) const
{
    if (!rect.IsValid())
        return defaultPosition;
    const float height = rect->Height();
    const float y = direction == VerticalDirections::Up ? height : -ScreenSize().y - height;
    return {rect->AnchoredPosition().x, y};
}

void VerticalScreenElementAnimator::Show(bool instantly)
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
    SetTween(Engine::TweenAnchoredPositionY(*tweens, *rect, defaultPosition.y, RealAnimationDuration())
                 .SetEase(Engine::Easing(easeShow)));
}

void VerticalScreenElementAnimator::Hide(bool instantly)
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
    SetTween(Engine::TweenAnchoredPositionY(*tweens, *rect, away.y, RealAnimationDuration())
                 .SetEase(Engine::Easing(easeHide)));
}

} // namespace LibraryOrlix::Screens
