#include "game/Screens/MainScreenController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "game/Session/Signals/PlaySignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include <string>

namespace DefaultNamespace
{

void MainScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "playButton", playButton);
    Engine::Field(visitor, "levelText", levelText);
}

void MainScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(levels);
}

void MainScreenController::Awake()
{
    if (playButton)
        mPlayClicked = playButton->onClick.Subscribe([this] { OnPlayClicked(); });
}

void MainScreenController::OnPlayClicked()
{
    if (IsAnimating() || !IsShowing() || !bus)
        return;
    bus->TryFire(PlaySignal{});
}

Engine::Promise<> MainScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle && levelText && levels)
        levelText->SetToken("CURRENT_LEVEL", std::to_string(levels->LevelProgression()));
    return ScreenController::OnPreToggle(toggle, instantly);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::MainScreenController);
