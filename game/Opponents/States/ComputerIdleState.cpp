/*
 * Keeps the opponent on guard. Start puts the laser out and clears the standup flag, Tick chooses
 * between crouching and standing and then looks for the player, and Stop undoes the crouch. The
 * wish to crouch goes to the animator at once, while the capsule also depends on the animation
 * that is really playing.
 */
#include "game/Opponents/States/ComputerIdleState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::ExtensionMethods::Animators::IsPlayingAnimation;

void ComputerIdleState::Inject(Engine::Injection& injection)
{
    AbstractComputerState::Inject(injection);
    injection.Get(computerPlayerController);
}

void ComputerIdleState::Start()
{
    AbstractComputerState::Start();
    ComputerPlayerController* self = computerPlayerController.Get();
    if (self == nullptr)
        return;
    if (AttributeWeaponController* weapon = self->Weapon())
    {
        weapon->ToggleLaserEnabled(false);
        weapon->SetLineType(AttributeWeaponController::LineTypes::Inactive);
    }
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("standup", false);
}

void ComputerIdleState::Tick()
{
    AbstractComputerState::Tick();
    ComputerPlayerController* self = computerPlayerController.Get();
    if (self == nullptr || !GetSettings())
        return;
    const HumanPlayerController* player = self->GetHumanPlayer();
    // Without a player the distance counts as 0, so a missing player does not read as one out of
    // reach.
    const float distance =
        player ? glm::distance(player->GetTransform().Position(), self->GetTransform().Position()) : 0.0f;
    // With a sight distance of 10, a player 12 away makes an opponent that is allowed to crouch go
    // down; at exactly 10 it stands.
    const bool crouch = self->CrouchWhenPlayerOutOfReach() && distance > GetSettings()->computerSightDistance;
    Engine::Animator* animator = GetAnimator();
    if (animator)
        animator->SetBool("crouch", crouch);
    // The capsule shrinks only once the body is actually going down.
    if (ColliderController* capsule = self->GetColliderController())
    {
        const bool crouching = animator && (IsPlayingAnimation(*animator, cStandToCrouch) ||
                                            IsPlayingAnimation(*animator, cCrouchIdle));
        // Going down needs both the wish and the animation, but standing up needs only the wish to
        // end: the capsule is full height again even while a crouch animation still plays.
        if (crouch && crouching)
            capsule->Crouch();
        else
            capsule->Stand();
    }
    // Looked for last, so that this tick writes no crouch flag or capsule size after the shooting
    // state has been started.
    ComputerPlayerController::Hit hit;
    if (self->IsHumanPlayerInSight(hit, GetSettings()->computerConeAngle))
        if (auto* machine = self->StateMachine())
            machine->StartState<ComputerShootPlayerState>();
}

void ComputerIdleState::Stop()
{
    // The crouch flag and the capsule belong to the opponent and outlast this state; without this
    // reset, one that leaves while crouched would carry both into the next state.
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("crouch", false);
    if (computerPlayerController.IsValid())
        if (ColliderController* capsule = computerPlayerController->GetColliderController())
            capsule->Stand();
    AbstractComputerState::Stop();
}

} // namespace DefaultNamespace
