/*
 * Fades a hint's canvas group in and out together with its footprints, with ToggleShow as the one
 * place that changes the state. Start hides the hint, the level start signal shows it if `show` is
 * set, and Finish hides it and passes on to the next one.
 */
#include "game/Screens/TutorialView.h"

#include "game/Presentation/FootstepsView.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(TutorialView);

void TutorialView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "nextTutorial", nextTutorial);
    Engine::Field(visitor, "show", show);
    Engine::Field(visitor, "footstepsView", footstepsView);
}

void TutorialView::Inject(Engine::Injection& injection)
{
    injection.Optional(levelController);
    injection.Optional(signalBus);
    injection.Optional(tweens);
}

void TutorialView::Awake()
{
    // The prints lie on the ground of the level, not on the hint's canvas:
    // they go with the level's spawned objects and keep where they lie.
    Assets::Game::Scripts::FootstepsView* steps = footstepsView.Get();
    if (steps && levelController)
        steps->GetTransform().SetParent(&levelController->RuntimeGeneratedRootTransform(), true);
}

void TutorialView::Start()
{
    group = Engine::Ref<Engine::CanvasGroup>(Owner().GetComponent<Engine::CanvasGroup>());
    // isShowing begins as true so that this call gets past the early return in ToggleShow and
    // really sets the alpha to 0. The group has to be found first.
    ToggleShow(false, true);
    if (signalBus)
        levelStart = signalBus->Subscribe<LibraryOrlix::LevelManagement::Signals::LevelStartSignal>(
            [this](const LibraryOrlix::LevelManagement::Signals::LevelStartSignal&)
            {
                // Handled once: a later start signal must not bring back a hint that is already
                // finished.
                levelStart.Disconnect();
                if (show)
                    ToggleShow(true, false);
            });
}

void TutorialView::OnDestroy()
{
    levelStart.Disconnect();
    fade.Kill();
}

void TutorialView::ToggleShow(bool value, bool instantly)
{
    if (isShowing == value)
        return;
    // Changed before the fade has run, so IsShowing tells the target state and not what is visible
    // yet.
    isShowing = value;
    fade.Kill();
    if (Engine::CanvasGroup* canvas = group.Get())
    {
        const float alpha = value ? 1.0f : 0.0f;
        if (instantly || !tweens)
            canvas->SetAlpha(alpha);
        else
            fade = Engine::TweenAlpha(*tweens, *canvas, alpha, cFadeDuration);
    }
    if (Assets::Game::Scripts::FootstepsView* steps = footstepsView.Get())
        steps->TogglePlay(value);
}

void TutorialView::Finish()
{
    ToggleShow(false, false);
    // A missing link ends the chain, and the self-check keeps a hint linked to itself from fading
    // straight back in.
    if (TutorialView* next = nextTutorial.Get(); next && next != this)
        next->ToggleShow(true, false);
}

} // namespace DefaultNamespace
