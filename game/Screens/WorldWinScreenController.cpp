/*
 * Runs the world-completed screen as a chain of promises around the base screen's toggle.
 * SetToCurrent takes a snapshot of the index and title of the world in play, and it has to run
 * before the world counter moves on, because the later steps compare the live index with that
 * snapshot. Showing sets the texts and hides the nested button screen in OnPreToggle; OnPostToggle
 * then moves the bar, plays the new-world animation and brings the button screen in. Hiding takes
 * the nested screen away first and this one after it.
 */
#include "game/Screens/WorldWinScreenController.h"

#include "game/Screens/WorldProgressView.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/World/WorldController.h"
#include "game/World/WorldStylingModel.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

void WorldWinScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "worldText", worldText);
    Engine::Field(visitor, "nextButton", nextButton);
    Engine::Field(visitor, "worldProgressView", worldProgressView);
    Engine::Field(visitor, "buttonScreenController", buttonScreenController);
}

void WorldWinScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(localization);
    injection.Optional(worldController);
    injection.Optional(levels);
}

void WorldWinScreenController::Awake()
{
    if (nextButton)
        mNextClicked = nextButton->onClick.Subscribe([this] { OnNextClicked(); });
}

void WorldWinScreenController::SetToCurrent()
{
    if (WorldProgressView* view = worldProgressView.Get())
    {
        view->SetToCurrent(true);
        view->UpdateIconsAndLabels();
    }
    // Without a controller the snapshot is index 0 and an empty title, and MovedToNewWorld stays
    // false.
    cachedWorldIndex = worldController ? worldController->WorldIndex() : 0;
    cachedWorldTitle = worldController ? worldController->CurrentWorldStyle().title : std::string();
}

bool WorldWinScreenController::MovedToNewWorld() const
{
    // Strictly greater: with 2 cached, a live index of 3 is a move, while 2 or 1 is not.
    return worldController && worldController->WorldIndex() > cachedWorldIndex;
}

Engine::Promise<> WorldWinScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (!toggle)
    {
        // The continuations hold a Ref and test it, so if the screen is destroyed while the nested
        // one hides, the chain ends resolved instead of calling into a dead object.
        Engine::Ref<WorldWinScreenController> self(this);
        Engine::Promise<> nested =
            buttonScreenController ? buttonScreenController->Toggle(false) : Engine::Resolved();
        return nested.Then(
            [self, instantly]
            { return self ? self->ScreenController::OnPreToggle(false, instantly) : Engine::Resolved(); });
    }
    if (localization)
    {
        // One less than the progression, but at least 1: 11 gives 10, and both 1 and 0 give 1.
        if (levels)
            localization->SetGlobalToken("LEVEL", std::max(1, levels->LevelProgression() - 1));
        // Uses the cached title, since the live style may already be the next world's. The tokens
        // are set before the headline is translated so that it can use them.
        localization->SetGlobalToken("WORLD", localization->Translate("Worlds/" + cachedWorldTitle));
        if (worldText)
            worldText->SetText(localization->Translate("WorldWinScreen/Title"));
    }
    // Hidden instantly, so the button is out of sight before the bar starts to move; OnPostToggle
    // shows it again.
    if (buttonScreenController)
        buttonScreenController->Toggle(false, true).Done("WorldWinScreenController");
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> WorldWinScreenController::OnPostToggle(bool toggle, bool instantly)
{
    if (!toggle)
        return ScreenController::OnPostToggle(toggle, instantly);
    Engine::Ref<WorldWinScreenController> self(this);
    return UpdateWorldProgressView()
        .Then([self] { return self ? self->TryPlayNextWorldAnimation() : Engine::Resolved(); })
        .Then(
            [self]
            {
                return self && self->buttonScreenController ? self->buttonScreenController->Toggle(true)
                                                            : Engine::Resolved();
            })
        .Then(
            [self, toggle, instantly]
            { return self ? self->ScreenController::OnPostToggle(toggle, instantly) : Engine::Resolved(); });
}

Engine::Promise<> WorldWinScreenController::UpdateWorldProgressView()
{
    WorldProgressView* view = worldProgressView.Get();
    if (!view)
        return Engine::Resolved();
    // After a move the live progress belongs to the next world, so the bar runs to full instead.
    return MovedToNewWorld() ? view->UpdateTo(1.0f) : view->UpdateToCurrent();
}

Engine::Promise<> WorldWinScreenController::TryPlayNextWorldAnimation()
{
    WorldProgressView* view = worldProgressView.Get();
    if (!view || !MovedToNewWorld())
        return Engine::Resolved();
    return view->PlayContinueAnimation();
}

void WorldWinScreenController::OnNextClicked()
{
    // Clicks are dropped unless the screen is both showing and interactable.
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(ContinueSignal{});
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldWinScreenController);
