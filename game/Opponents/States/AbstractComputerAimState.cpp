/*
 * Finds out each tick whether the stand animation is playing and hands the answer to the opponent
 * as its laser precision. A derived state that overrides Tick has to call this one, or IsStanding
 * keeps its old value.
 */
#include "game/Opponents/States/AbstractComputerAimState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"

#include <algorithm>
#include <cmath>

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

float AbstractComputerAimState::TurnFactor(float rate, float dt)
{
    // A rate of 5 with a dt of 0.02 gives 0.1; with a dt of 0.5 the 2.5 is held to 1, so a long
    // frame cannot turn past the target.
    const float share = rate * dt;
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

} // namespace DefaultNamespace
