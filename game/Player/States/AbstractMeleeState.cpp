/*
 * Runs one melee attack on a chosen opponent, from the animator trigger to the return to movement.
 * Start switches off collisions between the two, fixes the strike direction and fires the trigger.
 * From then on the animator leads: Tick follows its states through the steps of EWait, PhysicsTick
 * takes the lunge speed from one of its parameters, and the relay's Melee event lands the blow
 * through OnMelee. Stop restores the collisions and cuts the event and the turn.
 */
#include "game/Player/States/AbstractMeleeState.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Player/HitStop.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace DefaultNamespace
{

namespace Anim = LibraryOrlix::Miscellaneous::ExtensionMethods::Animators;

void AbstractMeleeState::Inject(Engine::Injection& injection)
{
    AbstractPlayerState::Inject(injection);
    injection.Get(humanPlayerController);
    injection.Get(playerAnimatorRelay);
    injection.Get(diContainer);
    injection.Get(tweens);
    injection.Get(physics);
    injection.Get(hitStop);
}

// Call it before Start and leave it alone until Stop: both use the stored opponent to switch the
// collision pair off and on again. Null is allowed; the attack then goes along the player's own
// forward and hits nobody.
void AbstractMeleeState::SetComputerPlayerController(DefaultNamespace::ComputerPlayerController* opponent)
{
    computerPlayerController = Engine::Ref<DefaultNamespace::ComputerPlayerController>(opponent);
}

void AbstractMeleeState::Start()
{
    AbstractPlayerState::Start();
    DefaultNamespace::HumanPlayerController* player = humanPlayerController.Get();
    // The lunge would otherwise bump the player off the opponent it strikes.
    IgnoreOpponent(true);
    // Taken once, so the turn, the lunge and the blow share one direction even if the opponent
    // moves during the attack.
    if (player != nullptr && computerPlayerController.IsValid())
        lookDirection = player->GetAimAssistDirection(*computerPlayerController);
    else if (player != nullptr)
        lookDirection = player->GetTransform().Forward();
    // Flattening keeps the turn and lunge level. It can leave almost no length when the direction
    // was near vertical, which is why Tick and PhysicsTick measure it before dividing.
    lookDirection.y = 0.0f;
    if (playerAnimatorRelay.IsValid())
        meleeConnection =
            playerAnimatorRelay->Melee.Subscribe([this](const std::string& limb) { OnMelee(limb); });
    if (hitStop)
        hitStop->Arm(player != nullptr ? player->power : 1.0f);
    // Stored before the trigger fires because Tick later compares the animator's tags with this
    // attack's animationName.
    attack = GetAttack();
    // A controller without the trigger was reported when the player
    // started; the attack then ends by its safety timeout.
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasParameter(attack.trigger))
        animator->SetTrigger(attack.trigger);
}

void AbstractMeleeState::Tick()
{
    AbstractPlayerState::Tick();
    if (isStopped)
        return;
    elapsed += GetWorld().GetTime().DeltaTime();
    Engine::Animator* animator = GetAnimator();
    DefaultNamespace::HumanPlayerController* player = humanPlayerController.Get();
    // Without an animator the steps below cannot advance, so the attack simply waits here until
    // the timeout hands the player back.
    if (animator == nullptr || player == nullptr || elapsed >= cSafetyTimeout)
    {
        if (player != nullptr && elapsed >= cSafetyTimeout)
        {
            Engine::Log::WarningFrom("AbstractMeleeState",
                                     "the attack \"{}\" of {} never handed back to Run or Idle: moving on",
                                     attack.animationName, player->Owner().Description());
            wait = EWait::Done;
            player->TryStartMoveState();
        }
        return;
    }
    switch (wait)
    {
    // The trigger takes effect in the animator later than the call, so this step waits for the
    // blend into the attack or the attack itself. The turn starts with that blend.
    case EWait::EnterAttack:
        if (!Anim::IsTransitioningToAnimationTag(*animator, attack.animationName) &&
            !Anim::IsPlayingAnimationTag(*animator, attack.animationName))
            return;
        if (glm::length(lookDirection) > 1e-6f && tweens)
            turn = Engine::TweenRotation(*tweens, player->GetTransform(),
                                         Engine::Math::LookRotation(glm::normalize(lookDirection)),
                                         cTurnDuration);
        wait = EWait::PlayAttack;
        // The animator may already be in the attack this frame, so the next step is checked at
        // once.
        [[fallthrough]];
    case EWait::PlayAttack:
        // The attack must have been seen playing before its exit is looked for; otherwise a blend
        // toward Run or Idle left from before the attack could end it early.
        if (!Anim::IsPlayingAnimationTag(*animator, attack.animationName))
            return;
        wait = EWait::LeaveAttack;
        return;
    case EWait::LeaveAttack:
        // The start of the blend out is enough, so the player regains control while the clip is
        // still fading.
        if (!Anim::IsTransitioningToAnimation(*animator, "Run") &&
            !Anim::IsTransitioningToAnimation(*animator, "Idle"))
            return;
        wait = EWait::Done;
        player->TryStartMoveState();
        return;
    case EWait::Done:
        return;
    }
}

// Sets the horizontal velocity outright and keeps the vertical one, so falling goes on during the
// lunge. With a direction of (0, 0, 2), a full speed of 4 and a curve value of 0.5, the body gets
// z = 1 * 4 * 0.5 = 2. Without the parameter the velocity is left untouched.
void AbstractMeleeState::PhysicsTick()
{
    Engine::Rigidbody* body = Body();
    Engine::Animator* animator = GetAnimator();
    const std::shared_ptr<Settings>& settings = GetSettings();
    if (isStopped || body == nullptr || animator == nullptr || !settings ||
        !animator->HasParameter("kickVelocity"))
        return;
    const float length = glm::length(lookDirection);
    if (length <= 1e-6f)
        return;
    // The clip's curve shapes the lunge: 0 stands, 1 is the full forward speed.
    const glm::vec3 flat =
        lookDirection / length * settings->kickForwardMoveVelocity * animator->GetFloat("kickVelocity");
    body->SetVelocity({flat.x, body->Velocity().y, flat.z});
}

// Runs once per Melee event, so a clip that raises two events strikes twice. The limb name doubles
// as the container id of the node that marks the point of impact.
void AbstractMeleeState::OnMelee(const std::string& limb)
{
    if (isStopped || !computerPlayerController.IsValid() || !humanPlayerController.IsValid())
        return;
    DefaultNamespace::HumanPlayerController& player = *humanPlayerController;
    glm::vec3 hitPoint = player.GetTransform().Position();
    Engine::Ref<Engine::GameObject> node;
    // Asking first lets an unbound limb fall back to the player's position, so the opponent is
    // still hit.
    if (diContainer && diContainer->CanResolve<Engine::Ref<Engine::GameObject>>(limb))
        node = diContainer->Resolve<Engine::Ref<Engine::GameObject>>(limb);
    if (node.IsValid())
        hitPoint = node->GetTransform().Position();
    else
        Engine::Log::ErrorFrom("AbstractMeleeState",
                               "no limb \"{}\" is bound in the context of {}: the blow lands at its feet",
                               limb, player.Owner().Description());
    // The multiplier is read at the moment of impact, so a change of power during the swing
    // counts.
    computerPlayerController->OnHit(hitPoint, lookDirection, player.CurrentPowerMultiplier());
}

void AbstractMeleeState::Stop()
{
    AbstractPlayerState::Stop();
    // Undoes the call in Start, and needs the same opponent to still be set.
    IgnoreOpponent(false);
    meleeConnection.Disconnect();
    // A turn still running would go on rotating the player under the next state.
    turn.Kill();
    isStopped = true;
}

// Tick waits on the animator's progress, so the base's speed is bounded: too slow a clip would
// drag the attack toward its timeout.
float AbstractMeleeState::GetAnimatorSpeed(const glm::vec3& flatVelocity) const
{
    return std::clamp(AbstractPlayerState::GetAnimatorSpeed(flatVelocity), cMinAnimatorSpeed,
                      cMaxAnimatorSpeed);
}

void AbstractMeleeState::IgnoreOpponent(bool ignore)
{
    if (!computerPlayerController.IsValid() || !humanPlayerController.IsValid())
        return;
    // A level going away stops the attack while its bodies leave the
    // physics world: there is no pair left to restore.
    if (computerPlayerController->Owner().IsDestroyPending() ||
        humanPlayerController->Owner().IsDestroyPending())
        return;
    ColliderController* capsuleController = humanPlayerController->GetColliderController();
    if (capsuleController == nullptr)
        return;
    // The opponent's capsule and every limb: a dying opponent turns into its
    // limbs while the lunge goes on. A level torn down mid-attack stops the
    // state after the capsule's body went.
    auto* capsule = capsuleController->Owner().GetComponent<Engine::Collider>();
    // A collider with a null handle has no physics shape to pair with the opponent's, so the call
    // is skipped.
    if (capsule != nullptr && !capsule->ColliderHandle().IsNull())
        computerPlayerController->IgnoreCollisions(*capsule, ignore);
}

} // namespace DefaultNamespace
