/*
 * Plays a short overlay sequence through the base screen's two toggle hooks. The first draws the
 * previous progress at full opacity; the second chains promises that wait, run the bar to the
 * current value, hold and fade out. The base class's own post-toggle step comes last, so it waits
 * for the whole sequence: 0.3 + 1 + 1 = 2.3 seconds plus the bar's run.
 */
#include "game/Screens/WorldProgressScreen.h"

#include "game/Screens/WorldProgressView.h"
#include "library/Miscellaneous/ExtensionMethods/Tweens.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"

namespace DefaultNamespace
{

void WorldProgressScreen::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "worldProgressView", worldProgressView);
    Engine::Field(visitor, "canvasGroup", canvasGroup);
}

void WorldProgressScreen::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
    if (!canvasGroup)
        canvasGroup = Engine::Ref<Engine::CanvasGroup>(Owner().GetComponent<Engine::CanvasGroup>());
}

Engine::Promise<> WorldProgressScreen::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        if (WorldProgressView* view = worldProgressView.Get())
        {
            view->UpdateIconsAndLabels();
            view->SetToLast(true);
        }
        // The fade of an earlier showing leaves the alpha at 0, so it must be restored here.
        if (canvasGroup)
            canvasGroup->SetAlpha(1.0f);
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> WorldProgressScreen::OnPostToggle(bool toggle, bool instantly)
{
    // Hiding, or showing instantly, skips the sequence and goes straight to the base class.
    if (!toggle || instantly)
        return ScreenController::OnPostToggle(toggle, instantly);
    // The steps run later, when the screen may be destroyed, so each holds a Ref and resolves at
    // once if it is gone.
    Engine::Ref<WorldProgressScreen> self(this);
    return PromiseTools::Duration(*this, cLeadIn, true)
        .Then(
            [self]
            {
                WorldProgressView* view = self ? self->worldProgressView.Get() : nullptr;
                return view ? view->UpdateToCurrent() : Engine::Resolved();
            })
        .Then([self] { return self ? PromiseTools::Duration(*self, cHold, true) : Engine::Resolved(); })
        .Then(
            [self]
            {
                if (!self || !self->canvasGroup || !self->tweens)
                    return Engine::Resolved();
                // Returning the fade's promise makes the base step wait for it.
                return LibraryOrlix::Miscellaneous::ExtensionMethods::Tweens::GetPromise(
                    Engine::TweenAlpha(*self->tweens, *self->canvasGroup, 0.0f, cFadeOut)
                        .SetLink(Engine::ObjectTarget(*self)));
            })
        .Then(
            [self, toggle, instantly]
            { return self ? self->ScreenController::OnPostToggle(toggle, instantly) : Engine::Resolved(); });
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldProgressScreen);
