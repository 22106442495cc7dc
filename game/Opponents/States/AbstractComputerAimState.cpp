#include "game/Opponents/States/AbstractComputerAimState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"

namespace DefaultNamespace
{

void AbstractComputerAimState::Inject(Engine::Injection& injection)
{
    AbstractComputerState::Inject(injection);
    injection.Get(playerController);
}

void AbstractComputerAimState::Tick()
{
    AbstractComputerState::Tick();
    Engine::Animator* animator = GetAnimator();
    isStanding =
        animator != nullptr && LibraryOrlix::Miscellaneous::ExtensionMethods::Animators::IsPlayingAnimation(
                                   *animator, cStandAnimation);
    if (playerController.IsValid())
        playerController->SetLaserPrecise(isStanding);
}

} // namespace DefaultNamespace
