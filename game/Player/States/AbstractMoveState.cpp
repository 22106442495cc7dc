/*
 * Puts the body under the thumb's control while the state runs. Start gives control to the
 * movement component and seeds its direction, Tick feeds the animator and then looks for an
 * attack, and Stop takes control back before destroying the objects that own the movement
 * component and the input.
 */
#include "game/Player/States/AbstractMoveState.h"

#include "game/Player/HumanPlayerController.h"
#include "library/Joystick/JoystickPlayerController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

void AbstractMoveState::Inject(Engine::Injection& injection)
{
    AbstractPlayerState::Inject(injection);
    injection.Get(joystickPlayerController);
    injection.Get(inputController);
    injection.Get(humanPlayerController);
}

void AbstractMoveState::Start()
{
    AbstractPlayerState::Start();
    if (!joystickPlayerController.IsValid())
        return;
    joystickPlayerController->SetHasControl(true);
    // Keep facing where the player faced: a fresh movement component would
    // otherwise turn the body toward its zero direction.
    glm::vec3 forward{0.0f};
    if (humanPlayerController.IsValid())
    {
        forward = humanPlayerController->GetTransform().Forward();
        forward.y = 0.0f;
    }
    // The y part is dropped without normalising, so a tilted body gives a vector shorter than 1;
    // with no player the zero vector goes through.
    joystickPlayerController->SetLastDirection(forward);
}

void AbstractMoveState::Tick()
{
    AbstractPlayerState::Tick();
    // Kept last, because the call may replace this state while its tick is still running.
    if (humanPlayerController.IsValid())
        humanPlayerController->TryStartMeleeStateIfNeccessary();
}

void AbstractMoveState::Stop()
{
    AbstractPlayerState::Stop();
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasParameter("jump"))
        animator->SetBool("jump", false);
    if (joystickPlayerController.IsValid())
    {
        joystickPlayerController->SetHasControl(false);
        GetWorld().Destroy(joystickPlayerController->Owner());
    }
    if (inputController.IsValid())
        GetWorld().Destroy(inputController->Owner());
}

} // namespace DefaultNamespace
