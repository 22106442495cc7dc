/*
 * Fires the animator's "vault" trigger, or does nothing when there is no animator.
 */
#include "game/Player/States/VaultState.h"

#include "engine/animation/Animator.h"

namespace DefaultNamespace
{

void VaultState::PlayPlayerAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("vault");
}

} // namespace DefaultNamespace
