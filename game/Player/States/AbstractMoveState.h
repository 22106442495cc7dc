#pragma once

#include "game/Player/States/AbstractPlayerState.h"
#include "library/Joystick/JoystickPlayerController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/scene/Ref.h"

namespace LibraryOrlix::Joystick
{
class JoystickPlayerController;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class InputController;
}

namespace DefaultNamespace
{

class HumanPlayerController;

// The base of the states the thumb steers. Each start of such a state comes
// with a context of its own holding a fresh movement component and touch
// input (see AbstractPlayerMoveStateInstaller), which the state owns: its
// Stop destroys them, so a replaced state can never move the body again.
class AbstractMoveState : public AbstractPlayerState
{
public:
    void Inject(Engine::Injection& injection) override;

    LibraryOrlix::Joystick::JoystickPlayerController* JoystickPlayerController() const
    {
        return joystickPlayerController.Get();
    }
    DefaultNamespace::HumanPlayerController* HumanPlayerController() const
    {
        return humanPlayerController.Get();
    }

    void Start() override;
    // The locomotion's speed, then the automatic attack: an opponent inside
    // the reach probes replaces this state from inside its own tick.
    void Tick() override;
    void Stop() override;

protected:
    LibraryOrlix::Miscellaneous::Controller::InputController* OwnInput() const
    {
        return inputController.Get();
    }

private:
    Engine::Ref<LibraryOrlix::Joystick::JoystickPlayerController> joystickPlayerController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputController> inputController;
    Engine::Ref<DefaultNamespace::HumanPlayerController> humanPlayerController;
};

} // namespace DefaultNamespace
