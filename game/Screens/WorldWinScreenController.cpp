#include "game/Screens/WorldWinScreenController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/World/WorldController.h"

#include <string>

namespace DefaultNamespace
{

void WorldWinScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "worldText", worldText);
    Engine::Field(visitor, "nextButton", nextButton);
}

void WorldWinScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(worldController);
}

void WorldWinScreenController::Awake()
{
    if (nextButton)
        mNextClicked = nextButton->onClick.Subscribe([this] { OnNextClicked(); });
}

void WorldWinScreenController::SetToCurrent()
{
    mShownWorld = worldController ? worldController->WorldIndex() : 0;
    if (worldText)
        worldText->SetText("世界 " + std::to_string(mShownWorld + 1) + " 完成！");
}

void WorldWinScreenController::OnNextClicked()
{
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(ContinueSignal{});
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldWinScreenController);
