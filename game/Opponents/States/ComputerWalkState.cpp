/*
 * Runs a patrol as a small state machine that waits on the walk animation and on a turning tween
 * before it lets the path follower move. Start picks the direction and listens for the path's end;
 * OnEndReached halts the follower and reverses the direction, and Tick then goes through
 * look-around and turn to ResumeWalking. The direction held here is the one wanted next, and the
 * follower may still have the old one until ResumeWalking or Stop hands it over. Sighting the
 * player ends the patrol from whichever step it is in.
 */
#include "game/Opponents/States/ComputerWalkState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::ExtensionMethods::Animators::IsPlayingAnimation;
using LibraryOrlix::Miscellaneous::ExtensionMethods::Animators::IsTransitioningToAnimation;

namespace
{
Engine::ESplineDirection Opposite(Engine::ESplineDirection direction)
{
    return direction == Engine::ESplineDirection::Forward ? Engine::ESplineDirection::Backward
                                                          : Engine::ESplineDirection::Forward;
}
} // namespace

void ComputerWalkState::Inject(Engine::Injection& injection)
{
    AbstractPlayerState::Inject(injection);
    injection.Get(playerController);
    // Without a follower the opponent never walks, but the sight check in Tick still runs.
    injection.Optional(splineController);
    injection.Get(tweens);
}

void ComputerWalkState::Start()
{
    AbstractPlayerState::Start();
    Engine::SplineFollower* follower = splineController.Get();
    if (follower == nullptr || !playerController.IsValid())
        return;
    direction = follower->Direction();
    if (!follower->HasPath())
        follower->SetPath(playerController->SplinePath());
    // Starting at the end it heads for, it walks the other way.
    if (direction == Engine::ESplineDirection::Forward && follower->RelativePosition() >= 1.0f)
        direction = Engine::ESplineDirection::Backward;
    else if (direction == Engine::ESplineDirection::Backward && follower->RelativePosition() <= 0.0f)
        direction = Engine::ESplineDirection::Forward;
    if (AttributeWeaponController* weapon = playerController->Weapon())
        weapon->ToggleLaserEnabled(false);
    // Stop drops this connection, so each Start has to subscribe again.
    endReached = follower->EndReached.Subscribe([this] { OnEndReached(); });
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("walk", true);
    state = States::Idle;
}

void ComputerWalkState::Tick()
{
    AbstractPlayerState::Tick();
    Engine::Animator* animator = GetAnimator();
    // The LookAround step takes a playing walk clip as the sign that looking around is over.
    // Waiting for a later frame gives the animator time to leave the clip that was playing when
    // the end was reached.
    if (lookAroundPending && GetWorld().GetTime().FrameCount() > endReachedFrame)
    {
        lookAroundPending = false;
        state = States::LookAround;
    }
    const bool walkPlaying = animator && IsPlayingAnimation(*animator, cWalkAnimation);
    // Read before the switch, so a turn started in this tick is first waited for in the next one.
    const bool turning = tween.IsActive();
    switch (state)
    {
    case States::Idle:
        RotateToWalkDirection();
        state = States::IdleRotated;
        break;
    case States::IdleRotated:
        // A blend into the walk clip is enough to set off, but the turn must be finished, or the
        // opponent would move while still facing elsewhere.
        if ((walkPlaying || (animator && IsTransitioningToAnimation(*animator, cWalkAnimation))) && !turning)
            ResumeWalking();
        break;
    case States::LookAround:
        // Unlike the first start, a mere transition does not count here: the turn waits until the
        // walk clip itself plays again.
        if (walkPlaying)
        {
            RotateToWalkDirection();
            state = States::LookAroundRotated;
        }
        break;
    case States::LookAroundRotated:
        if (!turning)
            ResumeWalking();
        break;
    case States::Walking:
        break;
    }
    ComputerPlayerController* self = playerController.Get();
    ComputerPlayerController::Hit hit;
    if (self && GetSettings() && self->IsHumanPlayerInSight(hit, GetSettings()->computerConeAngle))
        if (auto* machine = self->StateMachine())
            machine->StartState<ComputerShootPlayerState>();
}

// Finds the facing by lending the follower the wanted direction for one query at its present
// position, then putting the old one back. The movement itself is not started here.
void ComputerWalkState::RotateToWalkDirection()
{
    Engine::SplineFollower* follower = splineController.Get();
    if (follower == nullptr || !playerController.IsValid() || !tweens)
        return;
    // The follower turns its facing around when it goes backward; the
    // direction to walk may not be the follower's yet.
    const Engine::ESplineDirection current = follower->Direction();
    follower->SetDirection(direction);
    const glm::quat facing = follower->OrientationAt(follower->RelativePosition());
    follower->SetDirection(current);
    // An earlier turn is ended first, so two tweens never pull at the same rotation.
    tween.Kill();
    // The handle turns invalid by itself once the turn is done.
    tween = Engine::TweenRotation(*tweens, playerController->GetTransform(), facing, cTurnDuration);
}

void ComputerWalkState::ResumeWalking()
{
    Engine::SplineFollower* follower = splineController.Get();
    if (follower == nullptr)
        return;
    // OnEndReached and Stop both disable the follower, so it must be enabled again before it can
    // move.
    follower->SetEnabled(true);
    follower->SetDirection(direction);
    follower->StartMoving();
    state = States::Walking;
}

void ComputerWalkState::OnEndReached()
{
    Engine::SplineFollower* follower = splineController.Get();
    if (follower == nullptr)
        return;
    follower->SetEnabled(false);
    // Taken from the follower, which still has the direction it arrived with: arriving Forward
    // makes the next leg Backward.
    direction = Opposite(follower->Direction());
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("lookaround2");
    // Held by this state, so a stopped walk never hears it.
    endReachedFrame = GetWorld().GetTime().FrameCount();
    lookAroundPending = true;
}

void ComputerWalkState::Stop()
{
    // A turn left running would fight the rotation set by the next state.
    tween.Kill();
    tween = {};
    endReached.Disconnect();
    lookAroundPending = false;
    if (Engine::SplineFollower* follower = splineController.Get())
    {
        // Saves the wanted direction for the next Start. If the walk is stopped while looking
        // around at the far end, the follower still says Forward and this makes it Backward.
        follower->SetDirection(direction);
        follower->SetEnabled(false);
    }
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("walk", false);
    AbstractPlayerState::Stop();
}

} // namespace DefaultNamespace
