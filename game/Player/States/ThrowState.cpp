/*
 * Runs a throw from choosing a target to releasing the held object. Start stops the player, turns
 * them toward the target and attaches the object to the throwable container; the relay's Throw
 * event then calls OnThrow, which launches the object and asks for the move state. If the event
 * does not come within the safety time, Tick asks for the move state instead. The throwable has to
 * be set before Start, which attaches whatever is set by then.
 */
#include "game/Player/States/ThrowState.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Opponents/Throwable/ThrowableController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Session/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace DefaultNamespace
{

void ThrowState::Inject(Engine::Injection& injection)
{
    injection.Get(animator);
    injection.Get(playerAnimatorRelay);
    injection.Get(throwableContainer, "throwableContainer");
    injection.Get(humanPlayerController);
    injection.Get(settings);
    injection.Get(body);
    injection.Get(tweens);
    world = &injection.GetContainer().GetWorld();
}

void ThrowState::SetThrowableController(Throwable::ThrowableController* throwable)
{
    throwableController = Engine::Ref<Throwable::ThrowableController>(throwable);
}

void ThrowState::Start()
{
    // Subscribed before the trigger is set, so the release event cannot come before anyone
    // listens.
    if (playerAnimatorRelay.IsValid())
        throwConnection = playerAnimatorRelay->Throw.Subscribe([this] { OnThrow(); });
    if (animator.IsValid() && animator->HasParameter("throw"))
        animator->SetTrigger("throw");
    HumanPlayerController* player = humanPlayerController.Get();
    if (player == nullptr)
        return;
    target = Engine::Ref<ComputerPlayerController>(player->GetAimAssist().second);
    if (!target.IsValid())
        target = Engine::Ref<ComputerPlayerController>(FallbackTarget());

    glm::vec3 aim = player->GetTransform().Forward();
    if (target.IsValid())
        aim = target->GetTransform().Position() - player->GetTransform().Position();
    // Flattened so the player turns about the vertical axis only and does not tilt toward a higher
    // or lower target.
    aim.y = 0.0f;
    if (body.IsValid())
    {
        // The player stops to throw: the capsule has no friction, and a run's
        // speed would carry it well past the spot it threw from.
        body->SetVelocity({0.0f, body->Velocity().y, 0.0f});
        // A target straight above or below leaves no horizontal direction, and normalizing a zero
        // vector would give an unusable rotation.
        if (glm::length(aim) > 1e-6f && tweens)
        {
            Engine::Rigidbody* rigidbody = body.Get();
            const glm::quat end = Engine::Math::LookRotation(glm::normalize(aim));
            // The lambdas hold a raw pointer to the body, hence the link to it here and the Kill
            // in Stop.
            turn = tweens
                       ->To<glm::quat>([rigidbody] { return rigidbody->Rotation(); },
                                       [rigidbody](const glm::quat& q) { rigidbody->MoveRotation(q); }, end,
                                       cTurnDuration)
                       .SetLink(Engine::ObjectTarget(*rigidbody));
        }
    }
    if (throwableController.IsValid() && throwableContainer.IsValid())
        throwableController->AttachTo(throwableContainer->GetTransform());
}

ComputerPlayerController* ThrowState::FallbackTarget() const
{
    // Nobody in the aim cone: the nearest living opponent in range in front
    // of the player (behind it a throw would turn the player round).
    const HumanPlayerController* player = humanPlayerController.Get();
    if (player == nullptr || !settings)
        return nullptr;
    const glm::vec3 position = player->GetTransform().Position();
    const glm::vec3 forward = player->GetTransform().Forward();
    ComputerPlayerController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (ComputerPlayerController* opponent : player->ComputerPlayerControllers())
    {
        if (opponent->IsDead())
            continue;
        const glm::vec3 offset = opponent->GetTransform().Position() - position;
        const float distance = glm::length(offset);
        // Range counts height but the front test does not: an offset of (1, 3, 2) with forward (0,
        // 0, 1) is about 3.74 away and has a dot of 2, so it is in front. An opponent exactly to
        // the side gives 0 and is skipped.
        if (distance > settings->aimAssistMaxDistance ||
            glm::dot(glm::vec3(offset.x, 0.0f, offset.z), forward) <= 0.0f)
            continue;
        // Starting from infinity lets the first candidate in; of two equally near opponents the
        // earlier one stays.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = opponent;
        }
    }
    // Null when nobody qualifies, in which case the throw goes along the player's forward
    // direction.
    return best;
}

void ThrowState::Tick()
{
    if (world == nullptr || thrown)
        return;
    elapsed += world->GetTime().DeltaTime();
    if (elapsed >= cSafetyTimeout && humanPlayerController.IsValid())
    {
        Engine::Log::WarningFrom("ThrowState", "the throw clip of {} never released: the object drops",
                                 humanPlayerController->Owner().Description());
        // Nothing is launched on this path; the object is let go by the TryDetach in Stop.
        humanPlayerController->TryStartMoveState();
    }
}

void ThrowState::OnThrow()
{
    if (thrown)
        return;
    // Set before the rest, so a repeated event cannot throw twice and Tick stops timing.
    thrown = true;
    HumanPlayerController* player = humanPlayerController.Get();
    if (throwableController.IsValid())
    {
        Throwable::ThrowableController& throwable = *throwableController;
        throwable.TryDetach();
        glm::vec3 direction = player != nullptr ? player->GetTransform().Forward() : glm::vec3(0, 0, 1);
        // Aims from the object's own position, not the player's, at a point cTargetHeight above
        // the target's origin.
        if (target.IsValid())
            direction = target->GetTransform().Position() + glm::vec3(0.0f, cTargetHeight, 0.0f) -
                        throwable.GetTransform().Position();
        // Only the length of throwVelocity is used: (0, 3, 4) gives a speed of 5 in the direction
        // found above. Without settings the speed is 0.
        const float speed = settings ? glm::length(settings->throwVelocity) : 0.0f;
        if (glm::length(direction) > 1e-6f)
            throwable.Throw(glm::normalize(direction) * speed);
    }
    // Comes last because it can end this state, after which its fields should no longer be used.
    if (player != nullptr)
        player->TryStartMoveState();
}

void ThrowState::Stop()
{
    throwConnection.Disconnect();
    // A turn still running would otherwise go on rotating the player during the next state.
    turn.Kill();
    // Covers leaving before the release, when the object is still attached to the container.
    if (throwableController.IsValid())
        throwableController->TryDetach();
}

} // namespace DefaultNamespace
