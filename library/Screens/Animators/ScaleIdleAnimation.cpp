/*
 * Pulses the transform's scale with one endless tween, started and stopped by the base class's
 * Toggle, around the scale recorded at initialization.
 */
#include "library/Screens/Animators/ScaleIdleAnimation.h"

#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(ScaleIdleAnimation);

void ScaleIdleAnimation::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "sizeMultiplier", sizeMultiplier);
    Engine::Field(visitor, "duration", duration);
}

void ScaleIdleAnimation::OnInitialize()
{
    defaultScale = GetTransform().LocalScale();
}

void ScaleIdleAnimation::OnStart()
{
    if (!tweens)
        return;
    // Loops without end, turning back each time: a scale of 1 with the default fields goes to 1.5
    // in 0.5, then back to 1 in another 0.5.
    tween = Engine::TweenLocalScale(*tweens, GetTransform(), defaultScale * sizeMultiplier, duration)
                .SetLoops(-1, Engine::ELoop::Yoyo);
    const Controller::ScreenElementController* element = ScreenElementController();
    if (element != nullptr && !element->ScaledTime())
        tween.SetUnscaled();
}

void ScaleIdleAnimation::OnReset()
{
    tween.Kill();
    // Killing the tween leaves the scale wherever the pulse was, so it is put back here.
    GetTransform().SetLocalScale(defaultScale);
}

} // namespace LibraryOrlix::Screens
