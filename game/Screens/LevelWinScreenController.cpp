#include "game/Screens/LevelWinScreenController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "game/Currency/CurrencyCounterScreenElementController.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

void LevelWinScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "title", title);
    Engine::Field(visitor, "nextButton", nextButton);
    Engine::Field(visitor, "currencyCounterScreenElementController", currencyCounterScreenElementController);
}

void LevelWinScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(levels);
}

void LevelWinScreenController::Awake()
{
    if (nextButton)
        mNextClicked = nextButton->onClick.Subscribe([this] { OnNextClicked(); });
}

Engine::Promise<> LevelWinScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        wasRvSuccesfullyUsed = false;
        // The catalogue has already advanced: the won level is the one before.
        if (title && levels)
            title->SetToken("LEVEL", std::to_string(std::max(1, levels->LevelProgression() - 1)));
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

void LevelWinScreenController::OnNextClicked()
{
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(ContinueSignal{});
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::LevelWinScreenController);
