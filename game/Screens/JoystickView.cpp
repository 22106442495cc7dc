/*
 * Fades the joystick's canvas group when a touch starts or ends and puts the stick back on
 * release, using a rest position that Awake must have read before the first OnTouch.
 */
#include "game/Screens/JoystickView.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(JoystickView);

void JoystickView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "canvasGroup", canvasGroup);
    Engine::Field(visitor, "joystick", joystick);
}

void JoystickView::Inject(Engine::Injection& injection)
{
    AbstractJoystickView::Inject(injection);
    injection.Get(settings);
    injection.Get(tweens);
}

void JoystickView::Awake()
{
    // An unset reference leaves the rest position at the origin.
    if (joystick.IsValid())
        joystickDefaultPosition = glm::vec3(joystick->AnchoredPosition(), 0.0f);
}

void JoystickView::OnTouch(bool isTouch)
{
    if (Engine::CanvasGroup* group = canvasGroup.Get(); group != nullptr && tweens && settings)
    {
        // Stops the fade still running from the last touch change; after a quick tap, two fades
        // would otherwise drive the same alpha.
        tweens->KillTweensOf(group);
        Engine::TweenAlpha(*tweens, *group, isTouch ? settings->joystickFadeOnTouch : 1.0f,
                           settings->joystickFadeTime);
    }
    if (!isTouch && joystick.IsValid())
        joystick->SetAnchoredPosition({joystickDefaultPosition.x, joystickDefaultPosition.y});
}

} // namespace DefaultNamespace
