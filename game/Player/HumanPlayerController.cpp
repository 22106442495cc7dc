/*
 * Runs the player character: it probes the ground and hops off ledges, takes hits, dies and
 * revives, and turns gameplay requests into states of the state machine. Requests for cover,
 * balance, edge hang, melee and throw are first checked against the current state's kind, and only
 * an accepted one changes anything. The ground probe is shared through a cache that lasts until
 * LateUpdate(), so the hop logic and the choice of attack agree within a frame. The remembered
 * cover wall decides where TryStartMoveState() leads, so requests that leave the wall for good
 * clear it first.
 */
#include "game/Player/HumanPlayerController.h"

#include "game/Career/GameDataManager.h"
#include "game/Opponents/Items/ShieldItemController.h"
#include "game/Levels/UpgradeController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/States/AirMeleeState.h"
#include "game/Player/States/MeleeState.h"
#include "game/Player/States/ThrowState.h"
#include "game/Obstacles/BalanceController.h"
#include "game/Obstacles/CoverController.h"
#include "game/Obstacles/EdgeHangController.h"
#include "game/Obstacles/LadderView.h"
#include "game/Obstacles/SlideController.h"
#include "game/Obstacles/SwingController.h"
#include "game/Obstacles/VaultController.h"
#include "game/Obstacles/ZiplineController.h"
#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Player/PlayerTrack.h"
#include "game/Player/States/BalanceState.h"
#include "game/Player/States/ClimbLadderState.h"
#include "game/Player/States/CoverMoveState.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Player/States/EdgeHangState.h"
#include "game/Player/States/IdleState.h"
#include "game/Player/States/SlideState.h"
#include "game/Player/States/SwingState.h"
#include "game/Player/States/VaultState.h"
#include "game/Player/States/WarmUpState.h"
#include "game/Player/States/ZiplineState.h"
#include "game/Session/Settings.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(HumanPlayerController);

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

namespace
{
// Left unscoped so that its values convert to the int of the parameter table without a cast.
enum EParameterType
{
    cFloat,
    cBool,
    cTrigger
};
} // namespace

// The parameters the player's animator is expected to have, built on the first call and kept for
// the life of the program. Start() reports each absent name once, so a parameter newly used in
// code belongs here too, or its absence goes unreported.
const std::vector<std::pair<const char*, int>>& HumanPlayerController::RequiredAnimatorParameters()
{
    static const std::vector<std::pair<const char*, int>> parameters = {
        {"speed", cFloat},         {"jump", cBool},      {"warm_up", cBool},   {"revive", cTrigger},
        {"simplePunch", cTrigger}, {"pet0", cTrigger},   {"pet1", cTrigger},   {"cheer", cTrigger},
        {"cheer2", cTrigger},      {"cheer3", cTrigger}, {"cheer4", cTrigger},
        {"kickVelocity", cFloat},  {"melee1", cTrigger}, {"melee2", cTrigger}, {"melee3", cTrigger},
        {"shoulderthrow", cTrigger}, {"throw", cTrigger},
    };
    return parameters;
}

void HumanPlayerController::Reflect(Engine::FieldVisitor& visitor)
{
    PlayerController::Reflect(visitor);
    Engine::Field(visitor, "groundedPosition", groundedPosition);
    Engine::Field(visitor, "AimTarget", aimTarget);
    Engine::Field(visitor, "meleeOverlapSphereControllers", meleeOverlapSphereControllers);
    Engine::Field(visitor, "dropOverlapSphereController", dropOverlapSphereController);
    Engine::Field(visitor, "power", power);
    Engine::Field(visitor, "shieldRes", shieldRes);
}

void HumanPlayerController::Inject(Engine::Injection& injection)
{
    PlayerController::Inject(injection);
    injection.Get(stateMachineController);
    injection.Get(playerAnimatorRelay);
    injection.Get(physics);
    injection.Get(deadPlayerCollider, "Dead Player Collider");
    // Outside a level (a preview, a bench) there is no level, no haptics
    // service and no career; the player still runs.
    injection.Optional(feedbackController);
    injection.Optional(levelController);
    injection.Optional(gameDataManager);
    injection.Optional(playerTrack);
    injection.Optional(upgradeController);
}

void HumanPlayerController::OnEnable()
{
    PlayerController::OnEnable();
    ChangeSkin();
}

void HumanPlayerController::OnDisable()
{
    // The bubble made by SetHasShield() is not a child of the player, so it would stay visible if
    // it were not hidden here.
    if (shieldItem->IsValid())
        (*shieldItem)->SetActive(false);
    PlayerController::OnDisable();
}

// The bubble is created the first time a shield is given and then only shown and hidden, so a
// second shield reuses the first object unless that has been destroyed. The flag is set before
// anything else: with no prefab there is no bubble, yet the next hit is still absorbed.
void HumanPlayerController::SetHasShield(bool value)
{
    hasShield = value;
    if (!value)
    {
        if (shieldItem->IsValid())
            (*shieldItem)->SetActive(false);
        return;
    }
    if (!shieldItem->IsValid() && shieldRes.IsValid())
    {
        // Placed under the level's generated root when there is a level; otherwise the bubble has
        // no parent.
        Engine::Transform* parent =
            levelController.IsValid() ? &levelController->RuntimeGeneratedRootTransform() : nullptr;
        if (Engine::GameObject* bubble = GetWorld().Instantiate(*shieldRes, parent))
            *shieldItem = bubble->GetRef();
    }
    if (!shieldItem->IsValid())
        return;
    Engine::GameObject& bubble = **shieldItem;
    bubble.GetTransform().SetPosition(GetTransform().Position());
    bubble.SetActive(true);
    if (auto* item = bubble.GetComponent<ShieldItemController>())
        item->player = this;
}

void HumanPlayerController::Start()
{
    PlayerController::Start();
    // Despite its name this holds a layer index, negative when the layer is not found.
    // IsGrounded() turns it into mask bits when it casts.
    groundMask = Engine::LayerTable::Project().FindLayer("Ground");
    if (groundMask < 0)
        Engine::Log::ErrorFrom("HumanPlayerController",
                               "the project has no \"Ground\" layer: {} is never grounded",
                               Owner().Description());
    if (!groundedPosition.IsValid())
        Engine::Log::ErrorFrom("HumanPlayerController",
                               "{} has no groundedPosition: the ground is probed from its root",
                               Owner().Description());
    ReportMissingAnimatorParameters();
    // Gives Revive() and GetAndPopRevivePosition() a real place to fall back on even if the player
    // never touches the ground first.
    lastGroundedPosition = GetTransform().Position();
    if (stateMachineController.IsValid())
        stateMachineController->StartState<WarmUpState>();
    if (playerAnimatorRelay.IsValid())
        stepConnection = playerAnimatorRelay->Step.Subscribe(
            [this] { RequestFeedback(Engine::EHapticKind::LightImpact, FeedbackTypes::Footstep); });
}

void HumanPlayerController::ReportMissingAnimatorParameters() const
{
    Engine::Animator* animator = GetAnimator();
    if (animator == nullptr)
    {
        Engine::Log::ErrorFrom("HumanPlayerController", "{} has no animator", Owner().Description());
        return;
    }
    for (const auto& [name, type] : RequiredAnimatorParameters())
        if (!animator->HasParameter(name))
            Engine::Log::ErrorFrom("HumanPlayerController", "the animator of {} has no parameter \"{}\"",
                                   Owner().Description(), name);
}

EPlayerStateKind HumanPlayerController::CurrentStateKind() const
{
    if (!stateMachineController.IsValid())
        return EPlayerStateKind::None;
    // A machine with no current state and a state that does not implement IPlayerState both end up
    // as None, because the cast gives null for each.
    const auto* state = dynamic_cast<const IPlayerState*>(stateMachineController->CurrentState());
    return state ? state->Kind() : EPlayerStateKind::None;
}

bool HumanPlayerController::TryStartMoveState()
{
    // The remembered cover wall, when there is one (and it still exists), is
    // where a finished attack or pass returns to.
    if (coverController.IsValid())
    {
        // The callback captures its own copy of the handle, so it does not depend on the member,
        // which other requests may clear.
        Engine::Ref<DefaultNamespace::CoverController> cover = coverController;
        return TryStartRequested<CoverMoveState>(EPlayerRequest::MoveState, [cover](CoverMoveState& state)
                                                 { state.SetCoverController(*cover); });
    }
    // Drops a handle whose wall has been destroyed, so that no stale reference is kept.
    coverController = {};
    return TryStartRequested<DefaultMoveState>(EPlayerRequest::MoveState);
}

bool HumanPlayerController::TryStartCover(DefaultNamespace::CoverController& cover)
{
    if (!stateMachineController.IsValid() ||
        IsRequestRefused(EPlayerRequest::StartCover, CurrentStateKind(), IsDead()))
        return false;
    // Remembered only after the check, so a refused request leaves the previous wall in place.
    // TryStartMoveState() then finds the new wall and asks for CoverMoveState; should that second
    // request fail, the wall stays remembered and is where the next finished action returns to.
    coverController = Engine::Ref<DefaultNamespace::CoverController>(cover);
    RequestFeedback(Engine::EHapticKind::LightImpact, FeedbackTypes::StartCover);
    return TryStartMoveState();
}

bool HumanPlayerController::TryStopCover(DefaultNamespace::CoverController& cover)
{
    // Only the remembered wall can end the cover. If the player goes from wall A into an
    // overlapping wall B, B is remembered, and leaving A afterwards changes nothing.
    if (coverController.Get() != &cover)
        return false;
    coverController = {};
    return TryStartMoveState();
}

bool HumanPlayerController::TryStartBalanceState(BalanceController& beam)
{
    if (!stateMachineController.IsValid() ||
        IsRequestRefused(EPlayerRequest::Balance, CurrentStateKind(), IsDead()))
        return false;
    // Cleared so that the end of the beam leads to DefaultMoveState, not back to the wall the
    // player left. It comes after the check because a refused beam must not cost the player its
    // cover.
    coverController = {};
    Engine::Ref<BalanceController> ref(beam);
    return TryStartRequested<BalanceState>(EPlayerRequest::Balance,
                                           [ref](BalanceState& state) { state.SetBalanceController(*ref); });
}

bool HumanPlayerController::TryStopBalanceState(BalanceController& beam)
{
    const auto* balancing = stateMachineController.IsValid()
                                ? dynamic_cast<const BalanceState*>(stateMachineController->CurrentState())
                                : nullptr;
    // A beam can end only the balancing done on itself: a late call from another beam, or one made
    // after the player has already moved on to a different state, returns false and changes
    // nothing.
    if (balancing == nullptr || balancing->BalanceController() != &beam)
        return false;
    return TryStartMoveState();
}

// Goes straight to the state machine without consulting IsRequestRefused(), and giving control
// back starts DefaultMoveState even when a cover wall is remembered. Taking control away also
// clears the velocities and the animator's speed, as otherwise the body would keep drifting and
// the run clip could keep playing with no state to update them.
void HumanPlayerController::SetControl(bool hasControl)
{
    if (!stateMachineController.IsValid())
        return;
    if (hasControl)
    {
        stateMachineController->StartState<DefaultMoveState>();
        return;
    }
    stateMachineController->StopState();
    if (Engine::Rigidbody* body = Body())
    {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
    if (Engine::Animator* animator = GetAnimator())
        animator->SetFloat("speed", 0.0f);
}

bool HumanPlayerController::IsGrounded()
{
    Hits hits;
    return IsGrounded(hits);
}

// Gives two answers. The hits are all the ground found below within the probe's reach, while the
// return value says whether one of them lies within cGroundedDistance of the root. JumpLogic()
// needs both, since ground in reach is not yet ground underfoot.
bool HumanPlayerController::IsGrounded(Hits& hits)
{
    // The first call after a LateUpdate() does the cast; later ones get a copy of its hits and
    // answer, even if the player has moved in between.
    if (cachedIsGrounded)
    {
        hits = cachedIsGrounded->second;
        return cachedIsGrounded->first;
    }
    hits.clear();
    const glm::vec3 root = GetTransform().Position();
    const glm::vec3 origin = groundedPosition.IsValid() ? groundedPosition->GetTransform().Position() : root;
    // The reach falls back to 1 when there are no settings. Without physics or a Ground layer no
    // cast is made, the hits stay empty and the player counts as airborne.
    const float distance = GetSettings() ? GetSettings()->playerJumpRaycastDistance : 1.0f;
    if (physics && groundMask >= 0)
        physics->SphereCastAll(origin, cGroundProbeRadius, {0.0f, -1.0f, 0.0f}, distance, hits,
                               Engine::LayerMask::Of(groundMask).bits);
    bool grounded = false;
    // Measured from the root, not from the origin of the cast, so a groundedPosition placed higher
    // up does not change what counts as standing.
    for (const Engine::PhysicsSystem::Hit& hit : hits)
        grounded = grounded || glm::distance(hit.point, root) <= cGroundedDistance;
    // Follows the player over solid ground and stops at the last footing once it is in the air,
    // which is what makes it usable as a revive place.
    if (grounded)
        lastGroundedPosition = root;
    cachedIsGrounded.emplace(grounded, hits);
    return grounded;
}

void HumanPlayerController::Update()
{
    if (!IsDead())
        JumpLogic();
}

// Take-off and landing use different tests. The player leaves the ground only when the probe finds
// nothing at all, and lands only when a hit is within cGroundedDistance. Ground that is in reach
// but farther away changes neither, so uneven floors and steps do not make the jump flicker on and
// off.
void HumanPlayerController::JumpLogic()
{
    const bool before = wasGrounded;
    Hits hits;
    IsGrounded(hits);
    if (hits.empty())
    {
        // Cleared before the hop starts, so the push is given once per take-off and not on every
        // airborne frame.
        wasGrounded = false;
        if (before)
            StartJump();
        return;
    }
    // Already standing with ground in reach: there is nothing to land from.
    if (before)
        return;
    const glm::vec3 root = GetTransform().Position();
    for (const Engine::PhysicsSystem::Hit& hit : hits)
    {
        if (glm::distance(hit.point, root) <= cGroundedDistance)
        {
            EndJump();
            return;
        }
    }
}

void HumanPlayerController::StartJump()
{
    // Without a body or settings there is no push, but the jump animation and the feedback still
    // run.
    if (Engine::Rigidbody* body = Body(); body && GetSettings())
        body->AddForce({0.0f, GetSettings()->playerJumpForce, 0.0f}, Engine::EForceMode::Impulse);
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("jump", true);
    RequestFeedback(Engine::EHapticKind::LightImpact, FeedbackTypes::StartJump);
}

void HumanPlayerController::EndJump()
{
    // The only place that marks the player as landed; until it runs, JumpLogic() cannot start
    // another hop.
    wasGrounded = true;
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("jump", false);
    RequestFeedback(Engine::EHapticKind::LightImpact, FeedbackTypes::EndJump);
}

void HumanPlayerController::FixedUpdate()
{
    // A physics move: the body sweeps corpses and debris aside on its way
    // instead of appearing inside them.
    if (deadPlayerCollider.IsValid())
        deadPlayerCollider->MovePosition(GetTransform().Position());
}

void HumanPlayerController::LateUpdate()
{
    // Thrown away after the frame's updates so that the next frame probes from the new position.
    cachedIsGrounded.reset();
}

void HumanPlayerController::OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                                  float powerMultiplier)
{
    // A shot still in flight when the level ended (won or lost) must not
    // start a second ending.
    if (IsDead() || (levelController.IsValid() && !levelController->IsActivated()))
        return;
    // A shield takes the whole hit whatever its power: no impulse, no ragdoll and no death, only
    // the hitShield event, raised once the shield is already gone.
    if (hasShield)
    {
        // Through the setter, so the bubble breaks with the shield.
        SetHasShield(false);
        hitShield.Invoke();
        return;
    }
    PlayerController::OnHit(worldHitPoint, direction, powerMultiplier);
    // Without settings there are no impact forces to apply, so the ragdoll step is skipped and the
    // player still dies. The power multiplier scales the force on the body but not the one on the
    // limb.
    if (const auto& settings = GetSettings())
        EnableRagdollAndDoImpact(worldHitPoint, direction, settings->bulletImpactForceBody * powerMultiplier,
                                 settings->bulletImpactForceLimb);
    Die();
}

void HumanPlayerController::Die()
{
    // Keeps a player who is already dead from repeating the feedback and restarting DeadState.
    if (IsDead())
        return;
    PlayerController::Die();
    RequestFeedback(Engine::EHapticKind::HeavyImpact, FeedbackTypes::PlayerDie);
    if (stateMachineController.IsValid())
        stateMachineController->StartState<DeadState>();
}

void HumanPlayerController::Revive(const glm::vec3& requested)
{
    // A place computed from broken data would leave the body nowhere; the
    // last ground it stood on is always a real place.
    const bool finite =
        std::isfinite(requested.x) && std::isfinite(requested.y) && std::isfinite(requested.z);
    const glm::vec3 position = finite ? requested : lastGroundedPosition;
    GetTransform().SetPosition(position);
    RestoreSharedMaterial();
    ToggleRagdollEnabled(false);
    if (Engine::Rigidbody* body = Body())
    {
        // The physics body is placed along with the transform, and its velocities are cleared so
        // that the motion from the moment of death does not carry over into the new life.
        body->SetPosition(position);
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
    if (const auto& settings = GetSettings(); settings && settings->reviveParticles.IsValid())
    {
        Engine::Transform* parent =
            levelController.IsValid() ? &levelController->RuntimeGeneratedRootTransform() : nullptr;
        if (Engine::GameObject* effect = GetWorld().Instantiate(*settings->reviveParticles, parent))
            effect->GetTransform().SetPosition(position);
    }
    if (Engine::Animator* animator = GetAnimator())
    {
        // The trigger has to follow the rebind, otherwise the reset could swallow it.
        animator->Rebind();
        animator->SetTrigger("revive");
    }
    // Must come before the new state starts and before further requests arrive, because the
    // request checks take IsDead() into account.
    SetDead(false);
    // A revive puts the player elsewhere: the wall it died behind is no
    // place to return to after the next attack.
    coverController = {};
    // The probe must see the landing again before the next hop.
    wasGrounded = false;
    // A probe made earlier in this frame describes the place of death, not the place of the
    // revive.
    cachedIsGrounded.reset();
    if (stateMachineController.IsValid())
        stateMachineController->StartState<IdleState>();
}

// Offers the track a summary of each opponent and the last grounded position as its fallback, then
// returns the place the track picks. With no track, or when it finds no place, the answer is the
// last grounded position. Missing settings turn both distances into 0.
glm::vec3 HumanPlayerController::GetAndPopRevivePosition()
{
    if (playerTrack)
    {
        playerTrack->SetFallback(lastGroundedPosition);
        const float minDistance = GetSettings() ? GetSettings()->playerTrackMinDistanceToEnemy : 0.0f;
        const float sightDistance = GetSettings() ? GetSettings()->computerSightDistance : 0.0f;
        // Every opponent of the level has its say: no place it sees, stands
        // next to, or while it is still searching.
        std::vector<TrackOpponent> opponents;
        for (PlayerController* character : ComputerPlayerControllers())
        {
            auto* opponent = dynamic_cast<ComputerPlayerController*>(character);
            if (opponent == nullptr)
                continue;
            // The sight test holds a handle rather than the bare pointer, so an opponent destroyed
            // before the test runs simply sees nothing.
            Engine::Ref<ComputerPlayerController> handle(opponent);
            opponents.push_back({opponent->GetTransform().Position(), opponent->IsDead(),
                                 opponent->IsLookingForPlayer(), [handle](const glm::vec3& point)
                                 { return handle.IsValid() && handle->IsPointInViewArea(point); }});
        }
        if (std::optional<glm::vec3> place = playerTrack->GetRespawnPosition(opponents, sightDistance, minDistance))
            return *place;
    }
    return lastGroundedPosition;
}

void HumanPlayerController::PlayAlternatingQuickPunchAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger(isLeftPunch ? "pet1" : "pet0");
    // Flips on every call, even without an animator: pet1 while the flag is set, pet0 the next
    // time, then pet1 again.
    isLeftPunch = !isLeftPunch;
}

void HumanPlayerController::PlayPunchAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("simplePunch");
}

void HumanPlayerController::PlayCheerAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("cheer");
}

void HumanPlayerController::PlayCheerAfterChestAnimation()
{
    // The parameter table lists cheer2, cheer3 and cheer4, so this relies on Range() leaving out
    // its upper bound of 5. Adding another cheer means changing both the table and this range.
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger("cheer" + std::to_string(Engine::Random::Global().Range(2, 5)));
}

void HumanPlayerController::ChangeSkin()
{
    ChangeSkin(gameDataManager.IsValid() ? gameDataManager->GetCurrentSelectedCharacter() : 0);
}

void HumanPlayerController::ChangeSkin(int selectedCharacter)
{
    auto* visual = Owner().GetComponentInChildren<Engine::CharacterVisual>(true);
    if (visual == nullptr)
        return;
    // Built before the skin count is read, since the check below depends on that count.
    visual->Build();
    // An index outside the list falls back to the first skin: with four skins, 0 to 3 are used as
    // given, while -1 and 4 both become 0.
    const bool known = selectedCharacter >= 0 && selectedCharacter < visual->SkinCount();
    visual->SetSkin(known ? selectedCharacter : 0);
}

void HumanPlayerController::RequestFeedback(Engine::EHapticKind kind, int id)
{
    if (feedbackController.IsValid())
        feedbackController->Feedback(*this, kind, id);
}

bool HumanPlayerController::CanAttackPlayer(const PlayerController* character) const
{
    // Also answers for null and for characters that are not opponents, as the cast gives null in
    // both cases. A true result therefore guarantees the type, and the static_cast in
    // TryStartMeleeStateIfNeccessary() depends on that.
    const auto* opponent = dynamic_cast<const ComputerPlayerController*>(character);
    return opponent != nullptr && !opponent->IsDead();
}

// The drop probe comes first and the melee probes follow in list order. The first living opponent
// found is the target, even if a later probe holds a nearer one.
void HumanPlayerController::TryStartMeleeStateIfNeccessary()
{
    auto firstAttackable = [this](LibraryOrlix::Miscellaneous::Controller::OverlapSphereController& probe)
        -> ComputerPlayerController*
    {
        for (Engine::Collider* collider : probe.Check())
            if (PlayerController* character = GetFromCollider(collider); CanAttackPlayer(character))
                return static_cast<ComputerPlayerController*>(character);
        return nullptr;
    };
    ComputerPlayerController* target = nullptr;
    if (dropOverlapSphereController.IsValid())
        target = firstAttackable(*dropOverlapSphereController);
    for (std::size_t i = 0; target == nullptr && i < meleeOverlapSphereControllers.size(); ++i)
        if (meleeOverlapSphereControllers[i].IsValid())
            target = firstAttackable(*meleeOverlapSphereControllers[i]);
    if (target != nullptr)
        TryStartMeleeState(*target);
}

bool HumanPlayerController::TryStartMeleeState(ComputerPlayerController& opponent)
{
    if (!stateMachineController.IsValid() ||
        IsRequestRefused(EPlayerRequest::Melee, CurrentStateKind(), IsDead()))
        return false;
    if (CurrentStateKind() == EPlayerStateKind::Zipline)
    {
        // On a zipline the blow lands in passing: the opponent is hit directly and no state is
        // started, so the ride goes on. It still returns true, because the attack took place.
        opponent.OnHit(GetTransform().Position(), GetTransform().Forward(), CurrentPowerMultiplier());
        return true;
    }
    Engine::Ref<ComputerPlayerController> target(&opponent);
    // Standing players get the ground attack and airborne ones the air attack. The answer may come
    // from this frame's cached probe.
    if (IsGrounded())
        return TryStartRequested<MeleeState>(EPlayerRequest::Melee, [target](MeleeState& state)
                                             { state.SetComputerPlayerController(target.Get()); });
    return TryStartRequested<AirMeleeState>(EPlayerRequest::Melee, [target](AirMeleeState& state)
                                            { state.SetComputerPlayerController(target.Get()); });
}

bool HumanPlayerController::TryStartThrowState(Throwable::ThrowableController& throwable)
{
    if (!stateMachineController.IsValid() || IsRequestRefused(EPlayerRequest::Throw, CurrentStateKind(), IsDead()))
        return false;
    // A throw gives up the wall, so it ends in open movement. TryStartMeleeState() leaves the wall
    // alone, and a melee attack begun in cover returns to it.
    coverController = {};
    Engine::Ref<Throwable::ThrowableController> held(&throwable);
    return TryStartRequested<ThrowState>(EPlayerRequest::Throw, [held](ThrowState& state)
                                         { state.SetThrowableController(held.Get()); });
}

std::vector<ComputerPlayerController*> HumanPlayerController::ComputerPlayerControllers() const
{
    // Every opponent under the level root, inactive ones included, in
    // hierarchy order: the level's own list, which is fixed when the level
    // is made.
    if (!levelController.IsValid())
        return {};
    // Collected anew on every call. Dead opponents are in the list as well, so callers that care
    // must filter, and its order settles which opponent GetAimAssistDirectionInternal() picks.
    return levelController->Owner().GetComponentsInChildren<ComputerPlayerController>(true);
}

// Returns the first opponent in list order, not the nearest, that passes the predicate and lies
// within both the distance and the cone. The direction is the flat offset to it and is not
// normalised: an opponent at (4, 2, 3) from the player gives (4, 0, 3), length 5. Against a look
// of (0, 0, 1) its cosine is 0.6, about 53.1 degrees, so it counts only if the maximum angle is
// larger than that. With no match the flattened look comes back with a null opponent.
std::pair<glm::vec3, ComputerPlayerController*> HumanPlayerController::GetAimAssistDirectionInternal(
    const glm::vec3& lookDirection, const std::function<bool(const ComputerPlayerController&)>& predicate) const
{
    const glm::vec3 flatLook{lookDirection.x, 0.0f, lookDirection.z};
    const std::shared_ptr<Settings>& settings = GetSettings();
    // A look straight up or down has no flat direction and could not be normalised.
    if (!settings || glm::length(flatLook) <= 1e-6f)
        return {flatLook, nullptr};
    const glm::vec3 position = GetTransform().Position();
    const glm::dvec3 look = glm::normalize(glm::dvec3(flatLook));
    for (ComputerPlayerController* opponent : ComputerPlayerControllers())
    {
        if (predicate && !predicate(*opponent))
            continue;
        glm::vec3 offset = opponent->GetTransform().Position() - position;
        offset.y = 0.0f;
        const float distance = glm::length(offset);
        // Written as a negated comparison so that a distance that is not a number is rejected too.
        // An opponent on the very same spot is skipped because it has no direction.
        if (!(distance < settings->aimAssistMaxDistance) || distance <= 1e-6f)
            continue;
        // Strictly inside the cone. The angle is taken in double precision
        // and a hair of slack, so an opponent placed exactly on the edge is
        // outside whatever the rounding of its offset.
        const double cosAngle = std::clamp(glm::dot(glm::normalize(glm::dvec3(offset)), look), -1.0, 1.0);
        // The limit applies to each side of the look, so a maximum of 30 spans a cone 60 degrees
        // wide. The cosine is clamped beforehand because rounding just past 1 would make acos()
        // return no number.
        if (glm::degrees(std::acos(cosAngle)) < double(settings->aimAssistMaxAngle) - 1e-4)
            return {offset, opponent};
    }
    return {flatLook, nullptr};
}

std::pair<glm::vec3, ComputerPlayerController*> HumanPlayerController::GetAimAssist() const
{
    return GetAimAssistDirectionInternal(GetTransform().Forward(), {});
}

glm::vec3 HumanPlayerController::GetAimAssistDirection(const ComputerPlayerController& target) const
{
    const glm::vec3 toTarget = target.GetTransform().Position() - GetTransform().Position();
    return GetAimAssistDirectionInternal(toTarget,
                                         [&target](const ComputerPlayerController& other) { return &other != &target; })
        .first;
}

float HumanPlayerController::CurrentPowerMultiplier() const
{
    // A multiplier of 1 leaves the impact as it is when there are no upgrades.
    return upgradeController.IsValid() ? upgradeController->CurrentPowerMultiplier() : 1.0f;
}

bool HumanPlayerController::TryClimbLadder(LadderView& ladder)
{
    return TryStartRequested<ClimbLadderState>(EPlayerRequest::ClimbLadder, [&ladder](ClimbLadderState& state)
                                               { state.SetLadderView(ladder); });
}

bool HumanPlayerController::TryStartEdgeHangState(EdgeHangController& edge)
{
    if (!stateMachineController.IsValid() ||
        IsRequestRefused(EPlayerRequest::EdgeHang, CurrentStateKind(), IsDead()))
        return false;
    // Cleared only once the hang is allowed, so a refused one keeps the cover, and an accepted one
    // does not lead back to the wall.
    coverController = {};
    Engine::Ref<EdgeHangController> ref(edge);
    return TryStartRequested<EdgeHangState>(EPlayerRequest::EdgeHang, [ref](EdgeHangState& state)
                                            { state.SetEdgeHangController(*ref); });
}

bool HumanPlayerController::TryStartVaultState(VaultController& vault)
{
    // Vault, slide, swing and zipline go through the same template and differ only in the state
    // they start; they are the four kinds that IsAnimatedPass() groups together.
    return TryStartAbstractPassState<VaultState>(vault);
}

bool HumanPlayerController::TryStartSlideState(SlideController& slide)
{
    return TryStartAbstractPassState<SlideState>(slide);
}

bool HumanPlayerController::TryStartSwingState(SwingController& swing)
{
    return TryStartAbstractPassState<SwingState>(swing);
}

bool HumanPlayerController::TryStartZiplineState(ZiplineController& zipline)
{
    return TryStartAbstractPassState<ZiplineState>(zipline);
}

} // namespace DefaultNamespace
