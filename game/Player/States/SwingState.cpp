/*
 * Fires the animator's "swing" trigger and leaves the ride itself to the base class.
 */
#include "game/Player/States/SwingState.h"

#include "engine/animation/Animator.h"

namespace DefaultNamespace
{

void SwingState::PlayPlayerAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("swing");
}

} // namespace DefaultNamespace
