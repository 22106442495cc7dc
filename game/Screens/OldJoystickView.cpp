/*
 * Fades the old stick's canvas group to full alpha on touch and to zero on release, over the time
 * given in the settings.
 */
#include "game/Screens/OldJoystickView.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(OldJoystickView);

void OldJoystickView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "canvasGroup", canvasGroup);
}

void OldJoystickView::Inject(Engine::Injection& injection)
{
    AbstractJoystickView::Inject(injection);
    injection.Get(settings);
    injection.Get(tweens);
}

void OldJoystickView::OnTouch(bool isTouch)
{
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr || !tweens || !settings)
        return;
    // A quick tap can lift while the fade in is still running; ending that tween keeps the two
    // from pulling alpha in opposite directions.
    tweens->KillTweensOf(group);
    Engine::TweenAlpha(*tweens, *group, isTouch ? 1.0f : 0.0f, settings->joystickOldFadeTime);
}

} // namespace DefaultNamespace
