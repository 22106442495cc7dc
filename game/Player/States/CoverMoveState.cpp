/*
 * Slides the player along a wall, lets it push a movable one and decides when the stick pulls it
 * out of cover. PhysicsTick moves the wall and presses the body to its line, while OnLateTick
 * times the two ways out: back from the wall, or past one of its ends. The side way starts a hop
 * whose completion ends this cover and may start one on the neighbouring wall. While the hop runs,
 * isAnimatingBreakOut switches off the clamping, pressing and timing, which would fight it. The
 * cover must be set before the state can act on a wall.
 */
#include "game/Player/States/CoverMoveState.h"

#include "game/Obstacles/CoverController.h"
#include "game/Player/ColliderController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

void CoverMoveState::Inject(Engine::Injection& injection)
{
    AbstractHorizontalConstrainedMoveState::Inject(injection);
    injection.Optional(feedbackController);
}

void CoverMoveState::SetCoverController(DefaultNamespace::CoverController& cover)
{
    coverController = Engine::Ref<DefaultNamespace::CoverController>(cover);
}

Engine::Transform* CoverMoveState::Obstacle() const
{
    return coverController.IsValid() ? &coverController->GetTransform() : nullptr;
}

Engine::BoxCollider* CoverMoveState::ObstacleBox() const
{
    return coverController.IsValid() ? coverController->BoxCollider() : nullptr;
}

void CoverMoveState::Start()
{
    AbstractHorizontalConstrainedMoveState::Start();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("cover", true);
    // Stop calls Stand to undo this, so the cover shape of the collider lasts no longer than the
    // state.
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
        if (ColliderController* capsule = player->GetColliderController())
            capsule->Cover();
}

void CoverMoveState::Stop()
{
    // The hop's continuation belongs to this state: a replaced cover (an
    // attack, a ledge, death) must not be ended again, or sent to the
    // neighbouring wall, when the hop would have landed.
    breakOutTween.Kill();
    AbstractHorizontalConstrainedMoveState::Stop();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("cover", false);
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
        if (ColliderController* capsule = player->GetColliderController())
            capsule->Stand();
}

void CoverMoveState::LeaveObstacle(DefaultNamespace::HumanPlayerController& player)
{
    // If the wall is gone or the player refuses to end this cover, plain moving is requested
    // instead, so the player is not left attached to an obstacle it should leave.
    if (!coverController.IsValid() || !player.TryStopCover(*coverController))
        player.TryStartMoveState();
}

float CoverMoveState::PushAmount() const
{
    const glm::vec3 stick = TransformedJoystick();
    const float deadZone = GetSettings() ? GetSettings()->coverPushDeadZone : 0.2f;
    // Pushing into the wall is negative z in the wall's frame; pulling away clamps to 0.
    const float into = std::clamp(-stick.z, 0.0f, 1.0f);
    // The dead zone is blended in, so the push grows from 0 without a jump. With a dead zone of
    // 0.2, a stick of 0.5 gives -0.2 + 0.5 * 1.2 = 0.4, and anything up to about 0.17 gives 0.
    return std::clamp(glm::mix(-deadZone, 1.0f, into), 0.0f, 1.0f);
}

glm::vec3 CoverMoveState::OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity)
{
    glm::vec3 v = transformedVelocity;
    if (isAnimatingBreakOut)
        return v;
    // The sign tells the side: positive toward the wall's +x end, negative toward the other.
    const float h = GetPlayerHorizontalPercentage();
    // At an end only the outward part is removed. At the positive end a v.x of 1.5 becomes 0 while
    // -1.5 passes, so the player can always slide back.
    if (h >= MaxHorizontalFreeMovementPercentage)
        v.x = std::min(v.x, 0.0f);
    else if (h <= -MaxHorizontalFreeMovementPercentage)
        v.x = std::max(v.x, 0.0f);
    // The slide slows only while a movable wall is really being pushed; a stick inside the dead
    // zone leaves it at full speed.
    if (coverController.IsValid() && coverController->Movable() && PushAmount() > 0.0f)
        v.x *= cPushingSlideFactor;
    return v;
}

void CoverMoveState::PhysicsTick()
{
    AbstractHorizontalConstrainedMoveState::PhysicsTick();
    if (isAnimatingBreakOut || !coverController.IsValid())
        return;
    Engine::Animator* animator = GetAnimator();
    if (!coverController->Movable())
    {
        // Written on each step, so a push value left in the animator does not linger on a fixed
        // wall.
        if (animator)
            animator->SetFloat("coverPushSpeed", 0.0f);
    }
    else
    {
        const float amount = PushAmount();
        if (Engine::Rigidbody* wallBody = coverController->Rigidbody())
        {
            const float force = GetSettings() ? GetSettings()->coverPushForce : 0.0f;
            const glm::vec3 push = coverController->GetTransform().Forward() * amount * force;
            // The velocity is set rather than added to, so the wall stops when the push does:
            // amount 0.5 with a coverPushForce of 4 gives 2 along its forward, amount 0 gives 0.
            // Its y is kept so that it can still fall.
            wallBody->SetVelocity({push.x, wallBody->Velocity().y, push.z});
        }
        if (animator)
            animator->SetFloat("coverPushSpeed", amount);
    }
    // Pressed to the wall's line: whatever the body does, it slides along
    // the wall, and follows a wall that is being pushed away.
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    Engine::Rigidbody* body = Body();
    // A wall squashed flat is handed over at the late step; until then the
    // body is left where it is.
    if (player == nullptr || body == nullptr || !HasUsableObstacle())
        return;
    const Engine::Transform& wall = coverController->GetTransform();
    glm::vec3 local = wall.InverseTransformPoint(player->GetTransform().Position());
    // Zero z is the wall's own line. A local position of (2, 1, 0.3) becomes (2, 1, 0), keeping
    // the place along the wall and the height.
    local.z = 0.0f;
    body->MovePosition(wall.TransformPoint(local));
}

float CoverMoveState::GetAnimatorSpeed(const glm::vec3& flatVelocity) const
{
    // Only sliding along the wall animates the slide.
    glm::vec3 along = flatVelocity;
    if (coverController.IsValid())
    {
        const glm::vec3 out = coverController->GetTransform().Forward();
        // Takes out the part along the wall's forward: with forward (0, 0, 1), a velocity of (3,
        // 0, 1) leaves (3, 0, 0). Without this, following a pushed wall would play the slide.
        along -= out * glm::dot(flatVelocity, out);
    }
    return AbstractHorizontalConstrainedMoveState::GetAnimatorSpeed(along);
}

void CoverMoveState::OnLateTick(const glm::vec3& transformedJoystickDirection)
{
    AbstractHorizontalConstrainedMoveState::OnLateTick(transformedJoystickDirection);
    if (isAnimatingBreakOut)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Back goes first, and true ends the tick: the player may already have left this cover, so the
    // side check must not run on it.
    if (BackBreakOut(transformedJoystickDirection, dt))
        return;
    SideBreakOut(transformedJoystickDirection, dt);
}

void CoverMoveState::RequestBreakOutFeedback()
{
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
        player && feedbackController.IsValid())
        feedbackController->Feedback(*player, Engine::EHapticKind::LightImpact, FeedbackTypes::CoverBreakOut);
}

bool CoverMoveState::BackBreakOut(const glm::vec3& stick, float dt)
{
    // The model is still turning onto the wall: too early to leave it.
    if (RotateVisualsToCoverTween().IsActive() || !GetSettings() || !coverController.IsValid())
        return false;
    // Positive z points away from the wall. The stick has to stay past the threshold without a
    // break, since one tick below it resets the timer.
    if (stick.z >= GetSettings()->breakFromCoverMinJoystick)
    {
        // The timer is still 0 only on the first tick of a pull, so the feedback comes once per
        // attempt.
        if (timeBreakingOutBack <= 0.0f)
            RequestBreakOutFeedback();
        timeBreakingOutBack += dt;
    }
    else
    {
        timeBreakingOutBack = 0.0f;
    }
    // With a duration of 0.25 and ticks of 0.1 the third tick breaks out.
    if (timeBreakingOutBack < GetSettings()->breakFromCoverDuration)
        return false;
    // The timer is not reset here, so if the cover goes on and the stick is still held, the next
    // late tick asks again.
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
        player->TryStopCover(*coverController);
    return true;
}

bool CoverMoveState::SideBreakOut(const glm::vec3& stick, float dt)
{
    if (RotateVisualsToCoverTween().IsActive() || !GetSettings() || !coverController.IsValid())
        return false;
    const LibraryOrlix::FloatingJoystick::IJoystickController* joystick = JoystickController();
    if (joystick == nullptr)
        return false;
    const float h = GetPlayerHorizontalPercentage();
    // On a wall of the standard yaw (180°) the wall's +x is screen left:
    // the negated screen stick reads in the wall's terms.
    const glm::vec2 d = coverController->UseTransformedJoystickForBreakOut() ? glm::vec2(stick.x, stick.z)
                                                                             : -joystick->Direction();
    // Measured against the (0, 1) axis, so the limit below is a cone around it and a stick exactly
    // on the axis gives 0.
    const float a = Engine::Math::SignedAngle2D(d, {0.0f, 1.0f});
    // The angle's sign must match the end the player stands at: leaning toward the far end does
    // not count. An angle of 0 fits both ends.
    const bool pastAnEnd =
        (a >= 0.0f && a <= cSideBreakOutMaxAngle && h >= MaxHorizontalFreeMovementPercentage) ||
        (a <= 0.0f && a >= -cSideBreakOutMaxAngle && h <= -MaxHorizontalFreeMovementPercentage);
    // The angle says nothing about how far the stick is pushed, so the deflection is tested
    // separately.
    if (pastAnEnd && joystick->Magnitude() >= GetSettings()->breakFromCoverMinJoystick)
    {
        if (timeBreakingOutSide <= 0.0f)
            RequestBreakOutFeedback();
        timeBreakingOutSide += dt;
    }
    else
    {
        timeBreakingOutSide = 0.0f;
    }
    if (timeBreakingOutSide < GetSettings()->breakFromCoverSideDuration)
        return false;
    StartSideBreakOut(h);
    return false;
}

void CoverMoveState::StartSideBreakOut(float h)
{
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    Engine::TweenManager* tweens = Tweens();
    if (player == nullptr || tweens == nullptr)
        return;
    // Set only once the player and the tween manager are known to exist, so a failed start does
    // not switch off the normal cover handling.
    isAnimatingBreakOut = true;
    const glm::vec3 target =
        h > 0.0f ? coverController->BreakOutPositionRight() : coverController->BreakOutPositionLeft();
    // A raw pointer, which is why the tween is linked to the player's object below and must not
    // outlive it.
    Engine::Transform* root = &player->GetTransform();
    breakOutTween =
        tweens
            ->To<glm::vec2>([root] { return glm::vec2(root->Position().x, root->Position().z); },
                            [root](const glm::vec2& xz) {
                                // Only x and z are tweened; the height is read afresh on each
                                // write, so the hop does not override vertical movement.
                                root->SetPosition({xz.x, root->Position().y, xz.y});
                            },
                            glm::vec2(target.x, target.z), cBreakOutHopDuration)
            .SetLink(Engine::ObjectTarget(player->Owner()))
            .OnComplete(
                [this, h]
                {
                    // Still this state (Stop kills the hop), but the player
                    // may have died or the wall gone under it since.
                    DefaultNamespace::HumanPlayerController* self = HumanPlayerController();
                    // Checked before any member is used, because the hop takes time and the world
                    // may have changed meanwhile.
                    if (!IsCurrent() || self == nullptr || self->IsDead() || !coverController.IsValid())
                        return;
                    // This state is gone after the first request: keep what
                    // the rest needs.
                    Engine::Ref<DefaultNamespace::HumanPlayerController> playerRef(*self);
                    Engine::Ref<DefaultNamespace::CoverController> wall = coverController;
                    // Chosen by the h captured when the hop began, since the player's position
                    // along the wall has changed by landing. A side without a neighbour gives an
                    // empty reference, and the hop then simply ends the cover.
                    Engine::Ref<DefaultNamespace::CoverController> next =
                        h > 0.0f ? wall->transitionToRight
                                 : (h < 0.0f ? wall->transitionToLeft
                                             : Engine::Ref<DefaultNamespace::CoverController>());
                    // The old cover ends before the new one starts. The player is checked again
                    // afterwards because this call may have changed more than the state.
                    playerRef->TryStopCover(*wall);
                    if (playerRef.IsValid() && next.IsValid())
                        playerRef->TryStartCover(*next);
                });
}

} // namespace DefaultNamespace
