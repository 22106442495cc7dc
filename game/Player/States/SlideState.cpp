/*
 * Plays the slide animation and keeps the capsule crouched while the state lasts. Start crouches
 * after the base class has started, and Stop stands the capsule up again through the same
 * reference.
 */
#include "game/Player/States/SlideState.h"

#include "game/Player/ColliderController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"

namespace DefaultNamespace
{

void SlideState::Inject(Engine::Injection& injection)
{
    AbstractAnimatedPassState::Inject(injection);
    injection.Optional(colliderController);
}

void SlideState::PlayPlayerAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("slide");
}

void SlideState::Start()
{
    AbstractAnimatedPassState::Start();
    // Fallback for when injection supplied none; it is stored in the field so that Stop reaches
    // the same capsule.
    if (!colliderController.IsValid())
        if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
            colliderController = player->GetColliderController();
    if (colliderController.IsValid())
        colliderController->Crouch();
}

void SlideState::Stop()
{
    AbstractAnimatedPassState::Stop();
    if (colliderController.IsValid())
        colliderController->Stand();
}

} // namespace DefaultNamespace
