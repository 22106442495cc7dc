/*
 * Holds the player on a ledge and takes them over it. Start switches gravity off, tweens the body
 * to the hang point and crouches the capsule; while hanging, velocity is filtered down to movement
 * along the ledge and OnLateTick times how long the stick is held toward the top. TryDoClimb then
 * starts the ledge's rig, and OnLateTick moves the body after the rig's point until the Finish
 * event or the time limit leads to OnClimbFinished. Stop gives back gravity, the animator flag and
 * the standing capsule.
 */
#include "game/Player/States/EdgeHangState.h"

#include "game/Player/ColliderController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

void EdgeHangState::Inject(Engine::Injection& injection)
{
    AbstractHorizontalConstrainedMoveState::Inject(injection);
    injection.Optional(feedbackController);
}

Engine::Transform* EdgeHangState::Obstacle() const
{
    return edgeHangController.IsValid() ? &edgeHangController->GetTransform() : nullptr;
}

Engine::BoxCollider* EdgeHangState::ObstacleBox() const
{
    return edgeHangController.IsValid() ? edgeHangController->BoxCollider() : nullptr;
}

double EdgeHangState::Now() const
{
    return GetWorld().GetTime().GameTime();
}

void EdgeHangState::Start()
{
    AbstractHorizontalConstrainedMoveState::Start();
    const float delay = GetSettings() ? GetSettings()->edgeHangClimbDelay : 0.3f;
    // With the 0.3 s fallback, a stick already pushed forward on arrival cannot start a climb
    // until 0.3 s have passed.
    mayClimbTime = Now() + delay;
    if (Engine::Rigidbody* body = Body())
    {
        // Remembered so that Stop restores the setting found here instead of assuming gravity was
        // on.
        usedGravity = body->UseGravity();
        body->SetUseGravity(false);
        glm::vec3 velocity = body->Velocity();
        // With gravity off, leftover vertical speed would go on carrying the body away from the
        // hanging height.
        velocity.y = 0.0f;
        body->SetVelocity(velocity);
    }
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (player != nullptr && edgeHangController.IsValid() && edgeHangController->HangPoint() && Tweens())
    {
        const glm::vec3 hang = edgeHangController->HangPoint()->GetTransform().Position();
        // Only world y and z are pulled. x is left alone, so the player hangs at the spot along
        // the ledge where they arrived.
        Engine::TweenPositionY(*Tweens(), player->GetTransform(), hang.y, cPullDuration);
        Engine::TweenPositionZ(*Tweens(), player->GetTransform(), hang.z, cPullDuration);
    }
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("hang", true);
    if (player != nullptr)
        if (ColliderController* capsule = player->GetColliderController())
            capsule->Crouch();
}

glm::vec3 EdgeHangState::OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity)
{
    const float drag = GetSettings() ? GetSettings()->edgeHangExtraDrag : 0.1f;
    // A drag of 0.1 turns a speed of 2.0 along the ledge into 1.8.
    float x = transformedVelocity.x * (1.0f - drag);
    const float along = GetPlayerHorizontalPercentage();
    // At an end only outward motion is cancelled: at 1.0 a positive x becomes 0, while a negative
    // x still leads back along the ledge.
    if ((along >= 1.0f && x > 0.0f) || (along <= -1.0f && x < 0.0f))
        x = 0.0f;
    return {x, 0.0f, 0.0f};
}

void EdgeHangState::OnLateTick(const glm::vec3& transformedJoystickDirection)
{
    AbstractHorizontalConstrainedMoveState::OnLateTick(transformedJoystickDirection);
    // Leaving here also skips the hold timer, so stick time during the delay does not count toward
    // the climb.
    if (Now() < mayClimbTime)
        return;
    const float threshold = GetSettings() ? GetSettings()->breakFromCoverMinJoystick : 0.9f;
    const float hold = GetSettings() ? GetSettings()->breakFromCoverDuration : 0.0f;
    if (transformedJoystickDirection.z >= threshold)
        climbCumulativeTime += GetWorld().GetTime().DeltaTime();
    else
        climbCumulativeTime = 0.0f;
    // A started climb follows the rig's point whatever the stick does, so letting go does not
    // interrupt it.
    if (isClimbing && edgeHangController.IsValid() && edgeHangController->Point())
    {
        if (Engine::Rigidbody* body = Body())
            body->MovePosition(edgeHangController->Point()->GetTransform().Position());
        if (Now() >= climbGiveUpTime)
        {
            Engine::Log::ErrorFrom("EdgeHangState", "{} never finished its climb: the climb is given up",
                                   edgeHangController->Owner().Description());
            OnClimbFinished();
            // The call above may have replaced this state, so nothing more is done with it in this
            // tick.
            return;
        }
    }
    if (climbCumulativeTime >= hold)
        TryDoClimb();
}

void EdgeHangState::TryDoClimb()
{
    // OnLateTick can call this on many ticks in a row; the flag keeps the rig and the haptic
    // feedback from starting again.
    if (isClimbing || !edgeHangController.IsValid())
        return;
    isClimbing = true;
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (feedbackController.IsValid() && player != nullptr)
        feedbackController->Feedback(*player, Engine::EHapticKind::LightImpact, FeedbackTypes::EdgeClimb);
    // Held by this state and released in Stop: a climb replaced (a shot, a
    // pass) never pulls the player out of its next state when the rig ends.
    finishConnection = edgeHangController->Finish.Subscribe([this] { OnClimbFinished(); });
    const float expected = edgeHangController->ExpectedDuration();
    // An expected length of 1.5 s gives a limit of 1.5 + 1.0 = 2.5 s from now. A length that is
    // zero, negative, infinite or NaN falls back to 5 s.
    climbGiveUpTime =
        Now() + (expected > 0.0f && std::isfinite(expected) ? expected + cClimbOverrun : cUnknownClimbLimit);
    edgeHangController->Play(player != nullptr ? player->GetTransform().Position()
                                               : edgeHangController->GetTransform().Position());
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("hang", false);
}

void EdgeHangState::OnClimbFinished()
{
    // Both the Finish event and the time limit end up here; disconnecting first keeps a late event
    // from running this again.
    finishConnection.Disconnect();
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    // A player who died, or whose state has already changed, must not be pushed back into
    // movement.
    if (player == nullptr || player->IsDead() || !IsCurrent())
        return;
    player->TryStartMoveState();
}

void EdgeHangState::Stop()
{
    finishConnection.Disconnect();
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    // If the state ends within the 0.2 s pull, the running tweens would otherwise keep dragging
    // the player toward the ledge.
    if (player != nullptr && Tweens())
        Tweens()->KillTweensOf(&player->GetTransform());
    AbstractHorizontalConstrainedMoveState::Stop();
    if (Engine::Rigidbody* body = Body())
        body->SetUseGravity(usedGravity);
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("hang", false);
    if (player != nullptr)
        if (ColliderController* capsule = player->GetColliderController())
            capsule->Stand();
}

} // namespace DefaultNamespace
