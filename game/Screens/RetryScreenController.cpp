#include "game/Screens/RetryScreenController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "game/Session/Signals/RetrySignal.h"

namespace DefaultNamespace
{

void RetryScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "retryButton", retryButton);
}

void RetryScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
}

void RetryScreenController::Awake()
{
    if (retryButton)
        mRetryClicked = retryButton->onClick.Subscribe([this] { OnRetryClicked(); });
}

void RetryScreenController::OnRetryClicked()
{
    // The session locks the screen at the first tap; a second tap in the
    // same frame finds it locked.
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(RetrySignal{});
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::RetryScreenController);
