#include "game/Screens/MoveScreenController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "game/Session/Settings.h"

namespace DefaultNamespace
{

void MoveScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "parentCanvasGroup", parentCanvasGroup);
}

void MoveScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
    injection.Optional(settings);
}

void MoveScreenController::SetJoystickGraphicEnabled(bool enabled, bool instantly)
{
    mGraphicEnabled = enabled;
    mFade->Kill();
    Engine::CanvasGroup* group = parentCanvasGroup.Get();
    if (!group)
        return;
    // Touches keep reaching the joystick: only its picture fades.
    const float alpha = enabled ? 1.0f : 0.0f;
    const float duration = settings ? settings->joystickFadeTime : 0.1f;
    if (instantly || !tweens || duration <= 0.0f)
    {
        group->SetAlpha(alpha);
        return;
    }
    *mFade = tweens
                 ->To<float>([group] { return group->Alpha(); },
                             [group](const float& a) { group->SetAlpha(a); }, alpha, duration)
                 .SetUnscaled()
                 .SetLink(Engine::ObjectTarget(*group));
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::MoveScreenController);
