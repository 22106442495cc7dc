/*
 * Gives up the search, all on entry: it sets off the look-around animation, clears what is left of
 * the aim and asks the opponent to return to idle.
 */
#include "game/Opponents/States/ComputerLostPlayerState.h"

#include "game/Opponents/ComputerPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"

namespace DefaultNamespace
{

void ComputerLostPlayerState::Inject(Engine::Injection& injection)
{
    AbstractComputerState::Inject(injection);
    injection.Get(playerController);
}

void ComputerLostPlayerState::Start()
{
    AbstractComputerState::Start();
    if (Engine::Animator* animator = GetAnimator())
    {
        animator->SetBool("standup", false);
        animator->SetTrigger("lookaround");
    }
    ComputerPlayerController* self = playerController.Get();
    if (self == nullptr)
        return;
    // Precision and override are cleared before the update, so that the aim point and laser are
    // worked out without them. The request for idle comes last, since it may change the state.
    self->SetLaserPrecise(false);
    self->SetOverrideAimPoint(std::nullopt);
    self->UpdateAimPointAndLaser();
    self->TryStartIdleState();
}

} // namespace DefaultNamespace
