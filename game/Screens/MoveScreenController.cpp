/*
 * Shows the move screen and gives the rest of the game its stick. BindFromTemplate creates the
 * screen and publishes the stick found in the screen's own container to the outer context. After
 * that, OnPreToggle resets the stick's view on each showing, while SetJoystickGraphicEnabled
 * changes only the alpha of the stick's group and leaves the screen's toggle state alone.
 */
#include "game/Screens/MoveScreenController.h"

#include "game/Screens/AbstractJoystickView.h"

#include "library/FloatingJoystick/IJoystickController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(MoveScreenController);

void MoveScreenController::BindFromTemplate(Engine::Container& context,
                                            const Engine::Ref<Engine::GameObject>& screenTemplate)
{
    context.Bind<MoveScreenController>()
        .FromComponentInNewTemplate<MoveScreenController>(screenTemplate)
        .AsSingle()
        .NonLazy();
    context.Bind<LibraryOrlix::FloatingJoystick::IJoystickController>()
        .FromResolveGetter<MoveScreenController>(
            [](MoveScreenController& screen) {
                // Looked up in the screen's own container, since asking `context` for the stick
                // would lead straight back to this binding.
                return screen.Container()
                    ->Resolve<Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController>>();
            })
        .AsSingle();
}

void MoveScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "parentCanvasGroup", parentCanvasGroup);
}

void MoveScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(container);
    injection.Get(tweens);
    injection.Get(abstractJoystickView);
}

Engine::Promise<> MoveScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
        if (AbstractJoystickView* view = abstractJoystickView.Get())
            view->ResetToDefault();
    return ScreenController::OnPreToggle(toggle, instantly);
}

void MoveScreenController::SetJoystickGraphicEnabled(bool enabled, bool instantly)
{
    Engine::CanvasGroup* group = parentCanvasGroup.Get();
    if (group == nullptr)
        return;
    // A fade still running on the group would go on writing alpha over the new value, so it is
    // ended first, even for an instant change.
    if (tweens)
        tweens->KillTweensOf(group);
    const float alpha = enabled ? 1.0f : 0.0f;
    if (instantly || !tweens)
        group->SetAlpha(alpha);
    else
        Engine::TweenAlpha(*tweens, *group, alpha, cGraphicFadeTime);
}

} // namespace DefaultNamespace
