/*
 * Drives the body up and down a ladder from the stick. SetLadderView has to come before Start,
 * which subscribes to the ladder's exit, turns gravity off and starts a tween of targetPos toward
 * the ladder's point. PhysicsTick then sets the vertical velocity and checks for the end of the
 * climb, while LateTick writes the tweened x and z. Each way out goes through NextState, and Stop
 * undoes what Start set up.
 */
#include "game/Player/States/ClimbLadderState.h"

#include "game/Obstacles/LadderView.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Session/Settings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

void ClimbLadderState::Inject(Engine::Injection& injection)
{
    AbstractPlayerState::Inject(injection);
    injection.Get(floatingJoystickController);
    injection.Get(inputController);
    injection.Get(stateMachineController);
    injection.Get(humanPlayerController);
    injection.Get(tweens);
    // Optional, so the climb also works where no feedback is bound; Start checks the reference
    // before using it.
    injection.Optional(feedbackController);
}

DefaultNamespace::LadderView* ClimbLadderState::LadderView() const
{
    return ladderView.Get();
}

void ClimbLadderState::SetLadderView(DefaultNamespace::LadderView& ladder)
{
    ladderView = &ladder;
}

void ClimbLadderState::Start()
{
    AbstractPlayerState::Start();
    Engine::Rigidbody* body = Body();
    DefaultNamespace::LadderView* ladder = ladderView.Get();
    if (body != nullptr)
    {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        // Read before gravity is switched off, so that Stop can restore the body's own setting
        // rather than assume it was on.
        usedGravity = body->UseGravity();
        body->SetUseGravity(false);
    }
    if (ladder != nullptr)
        exitConnection = ladder->Exit.Subscribe([this] { NextState(); });
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("ladder", true);
    // The tween starts from where the player stands. If the ladder has no point, this stays the
    // target and the climb goes straight up from here.
    if (humanPlayerController.IsValid())
        targetPos = humanPlayerController->GetTransform().Position();
    if (ladder != nullptr && ladder->Point() != nullptr && tweens)
    {
        // The tween writes into this state through a raw pointer; the token lets its link notice
        // when the state has let go.
        tweenToken = std::make_shared<int>(0);
        tweens
            ->To<glm::vec3>([this] { return targetPos; }, [this](const glm::vec3& v) { targetPos = v; },
                            ladder->Point()->GetTransform().Position(), cDrawOnDuration)
            .SetLink(Engine::TweenTarget::Guarded(this, std::weak_ptr<const void>(tweenToken)));
    }
    if (feedbackController.IsValid() && humanPlayerController.IsValid())
        feedbackController->Feedback(*humanPlayerController, Engine::EHapticKind::LightImpact,
                                     FeedbackTypes::Footstep);
    // Asked last, once gravity and the animator flag are set, so that the Stop which follows a
    // state change has a complete start to undo.
    if (ladder == nullptr)
        NextState();
}

float ClimbLadderState::StickVertical() const
{
    if (!floatingJoystickController.IsValid())
        return 0.0f;
    // A touch at NaN or infinity reads as an undefined deflection or
    // direction; it must not become the body's velocity or the clip's speed.
    const float vertical =
        floatingJoystickController->Direction().y * floatingJoystickController->Magnitude();
    return std::isfinite(vertical) ? vertical : 0.0f;
}

float ClimbLadderState::GetAnimatorSpeed(const glm::vec3&) const
{
    // The signed stick value replaces the ground speed, so climbing down gives the clip a negative
    // speed and a still thumb gives 0.
    return StickVertical();
}

void ClimbLadderState::PhysicsTick()
{
    if (leaving)
        return;
    // A ladder destroyed under the climber sends no exit: without it the
    // climb would go on up thin air.
    if (!ladderView.IsValid() || !inputController.IsValid() || !inputController->IsTouching())
    {
        NextState();
        return;
    }
    Engine::Rigidbody* body = Body();
    if (body == nullptr || !GetSettings())
        return;
    const float s = StickVertical();
    // With a stick value of -0.5 and a climb speed of 2 the body goes down at 1 metre per second.
    // The horizontal velocity is zero because LateTick places x and z.
    body->SetVelocity(glm::vec3(0.0f, 1.0f, 0.0f) * s * GetSettings()->ladderClimbSpeed);
    if (DefaultNamespace::LadderView* ladder = ladderView.Get())
    {
        glm::vec3 forward = ladder->GetTransform().Forward();
        forward.y = 0.0f;
        // A ladder whose forward is vertical has no heading once flattened, and normalising a zero
        // vector would give NaN; the body then keeps its rotation.
        if (glm::length(forward) > 1e-4f)
            body->SetRotation(Engine::Math::LookRotation(glm::normalize(forward)));
    }
    // The ground ends the climb only on the way down. Otherwise a player starting at the foot of
    // the ladder, still grounded, would leave at once.
    if (s < 0.0f && humanPlayerController.IsValid() && humanPlayerController->IsGrounded())
        NextState();
}

void ClimbLadderState::LateTick()
{
    if (leaving || !humanPlayerController.IsValid())
        return;
    Engine::Transform& transform = humanPlayerController->GetTransform();
    // The height is left to the velocity set in PhysicsTick; only the sideways position is held.
    transform.SetPosition({targetPos.x, transform.Position().y, targetPos.z});
}

void ClimbLadderState::NextState()
{
    // Once only: the exit event and a physics step may both ask.
    if (leaving || !stateMachineController.IsValid())
        return;
    // Set before the request, so that a call arriving while the states change returns early.
    leaving = true;
    stateMachineController->StartState<DefaultMoveState>();
}

void ClimbLadderState::Stop()
{
    AbstractPlayerState::Stop();
    // Also covers a state replaced from outside, where NextState never ran.
    leaving = true;
    exitConnection.Disconnect();
    if (tweens)
        tweens->KillTweensOf(this);
    tweenToken.reset();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("ladder", false);
    if (Engine::Rigidbody* body = Body())
        body->SetUseGravity(usedGravity);
}

} // namespace DefaultNamespace
