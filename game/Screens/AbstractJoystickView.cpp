/*
 * Ties a joystick view to the injected input controller: from Start on, touch changes reach
 * OnTouch; without a controller nothing is subscribed.
 */
#include "game/Screens/AbstractJoystickView.h"

#include "engine/container/Container.h"

namespace DefaultNamespace
{

void AbstractJoystickView::Inject(Engine::Injection& injection)
{
    injection.Get(inputController);
}

void AbstractJoystickView::Start()
{
    if (inputController.IsValid())
        touchConnection = inputController->Touch.Subscribe([this](bool isTouch) { OnTouch(isTouch); });
}

} // namespace DefaultNamespace
