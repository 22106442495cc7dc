/*
 * Scales the element between zero and its authored scale, with the base class's SetTween finishing
 * the toggle when the tween completes. Without a tween manager, both directions jump to their end
 * scale and finish at once.
 */
#include "library/Screens/Animators/ScaleScreenElementAnimator.h"

#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(ScaleScreenElementAnimator);

void ScaleScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "easeShow", easeShow);
    Engine::Field(visitor, "easeHide", easeHide);
}

void ScaleScreenElementAnimator::OnInitialize()
{
    AbstractScreenElementAnimator::OnInitialize();
    // Must be read before the first Show or Hide changes the scale; read at 0, it would make later
    // shows end at 0 too.
    defaultScale = GetTransform().LocalScale();
}

void ScaleScreenElementAnimator::Show(bool instantly)
{
    Cancel();
    if (instantly || !tweens)
    {
        GetTransform().SetLocalScale(defaultScale);
        Finish();
        return;
    }
    // A show starts from zero even when it interrupts a hide.
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    SetTween(Engine::TweenLocalScale(*tweens, GetTransform(), defaultScale, RealAnimationDuration())
                 .SetEase(Engine::Easing(easeShow)));
}

void ScaleScreenElementAnimator::Hide(bool instantly)
{
    Cancel();
    if (instantly || !tweens)
    {
        GetTransform().SetLocalScale(glm::vec3(0.0f));
        Finish();
        return;
    }
    // No start scale is set, so a hide that interrupts a show at 0.4 shrinks from 0.4.
    SetTween(Engine::TweenLocalScale(*tweens, GetTransform(), glm::vec3(0.0f), RealAnimationDuration())
                 .SetEase(Engine::Easing(easeHide)));
}

} // namespace LibraryOrlix::Screens
