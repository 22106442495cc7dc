/*
 * Fades by tweening a float that is handed to the subclass's ApplyAlpha on each step. Show and
 * Hide share FadeTo and differ only in the ease and in which end of the range they start from.
 */
#include "library/Screens/Animators/AbstractFadeScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

namespace LibraryOrlix::Screens
{

void AbstractFadeScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "fade", fade);
    Engine::Field(visitor, "easeShow", easeShow);
    Engine::Field(visitor, "easeHide", easeHide);
}

void AbstractFadeScreenElementAnimator::FadeTo(float from, float to, Engine::EEase ease, bool instantly)
{
    Cancel();
    // With no tween manager the end value is set at once, and Finish still resolves the toggle.
    if (instantly || !tweens)
    {
        ApplyAlpha(to);
        Finish();
        return;
    }
    // The start value goes on straight away: with fade at {0, 1}, a hide that interrupts a show at
    // 0.4 jumps to 1 and fades from there.
    ApplyAlpha(from);
    const Engine::Ref<AbstractFadeScreenElementAnimator> self(this);
    Engine::Tween tween = tweens->FromTo<float>(
        [self](const float& alpha)
        {
            if (self.IsValid())
                self->ApplyAlpha(alpha);
        },
        from, to, RealAnimationDuration());
    tween.SetEase(Engine::Easing(ease)).SetLink(Engine::ObjectTarget(*this));
    SetTween(tween);
}

void AbstractFadeScreenElementAnimator::Show(bool instantly)
{
    FadeTo(fade.x, fade.y, easeShow, instantly);
}

void AbstractFadeScreenElementAnimator::Hide(bool instantly)
{
    FadeTo(fade.y, fade.x, easeHide, instantly);
}

} // namespace LibraryOrlix::Screens
