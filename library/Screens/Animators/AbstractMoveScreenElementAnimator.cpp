/*
 * Slides a rect along one axis between its authored position and an off-screen point that the
 * subclass supplies. Show first places the element at that point and tweens it home, while Hide
 * tweens from the present position. The base Toggle runs OnInitialize before either, so the
 * authored position is known by then.
 */
#include "library/Screens/Animators/AbstractMoveScreenElementAnimator.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace LibraryOrlix::Screens
{

void AbstractMoveScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "easeShow", easeShow);
    Engine::Field(visitor, "easeHide", easeHide);
}

void AbstractMoveScreenElementAnimator::OnInitialize()
{
    AbstractScreenElementAnimator::OnInitialize();
    // Read once, before the first slide moves the element; read after a hide, it would be the
    // off-screen place.
    if (rect.IsValid())
        defaultPosition = rect->AnchoredPosition();
}

// Dereferences both tweens and rect, so callers check them first.
Engine::Tween AbstractMoveScreenElementAnimator::Slide(float to, Engine::EEase ease)
{
    Engine::Tween tween = mAxis == 0
                              ? Engine::TweenAnchoredPositionX(*tweens, *rect, to, RealAnimationDuration())
                              : Engine::TweenAnchoredPositionY(*tweens, *rect, to, RealAnimationDuration());
    tween.SetEase(Engine::Easing(ease));
    return tween;
}

void AbstractMoveScreenElementAnimator::Show(bool instantly)
{
    Cancel();
    if (!rect.IsValid())
    {
        // With nothing to move, the toggle must still finish or its promise would stay pending.
        Finish();
        return;
    }
    if (instantly || !tweens)
    {
        rect->SetAnchoredPosition(defaultPosition);
        Finish();
        return;
    }
    rect->SetAnchoredPosition(ShowFromPosition());
    SetTween(Slide(defaultPosition[mAxis], easeShow));
}

void AbstractMoveScreenElementAnimator::Hide(bool instantly)
{
    if (!rect.IsValid())
    {
        Finish();
        return;
    }
    // Toggle has already cancelled this animator's own tween; this also stops other tweens on the
    // rect.
    if (tweens)
        tweens->KillTweensOf(rect.Get());
    const glm::vec2 away = HideToPosition();
    if (instantly || !tweens)
    {
        rect->SetAnchoredPosition(away);
        Finish();
        return;
    }
    SetTween(Slide(away[mAxis], easeHide));
}

} // namespace LibraryOrlix::Screens
