#include "game/Player/HumanPlayerController.h"

#include "game/Career/GameDataManager.h"
#include "game/Opponents/Items/ShieldItemController.h"
#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Player/PlayerTrack.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Player/States/IdleState.h"
#include "game/Player/States/WarmUpState.h"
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

#include <cmath>
#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(HumanPlayerController);

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

namespace
{
enum EParameterType
{
    cFloat,
    cBool,
    cTrigger
};
} // namespace

const std::vector<std::pair<const char*, int>>& HumanPlayerController::RequiredAnimatorParameters()
{
    static const std::vector<std::pair<const char*, int>> parameters = {
        {"speed", cFloat},         {"jump", cBool},      {"warm_up", cBool},   {"revive", cTrigger},
        {"simplePunch", cTrigger}, {"pet0", cTrigger},   {"pet1", cTrigger},   {"cheer", cTrigger},
        {"cheer2", cTrigger},      {"cheer3", cTrigger}, {"cheer4", cTrigger},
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
}

void HumanPlayerController::OnEnable()
{
    PlayerController::OnEnable();
    ChangeSkin();
}

void HumanPlayerController::OnDisable()
{
    if (shieldItem->IsValid())
        (*shieldItem)->SetActive(false);
    PlayerController::OnDisable();
}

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
    const auto* state = dynamic_cast<const IPlayerState*>(stateMachineController->CurrentState());
    return state ? state->Kind() : EPlayerStateKind::None;
}

bool HumanPlayerController::TryStartMoveState()
{
    // The remembered cover wall, when there is one, is where a finished
    // attack or pass returns to; until walls exist the player runs.
    return TryStartRequested<DefaultMoveState>(EPlayerRequest::MoveState);
}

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

bool HumanPlayerController::IsGrounded(Hits& hits)
{
    if (cachedIsGrounded)
    {
        hits = cachedIsGrounded->second;
        return cachedIsGrounded->first;
    }
    hits.clear();
    const glm::vec3 root = GetTransform().Position();
    const glm::vec3 origin = groundedPosition.IsValid() ? groundedPosition->GetTransform().Position() : root;
    const float distance = GetSettings() ? GetSettings()->playerJumpRaycastDistance : 1.0f;
    if (physics && groundMask >= 0)
        physics->SphereCastAll(origin, cGroundProbeRadius, {0.0f, -1.0f, 0.0f}, distance, hits,
                               Engine::LayerMask::Of(groundMask).bits);
    bool grounded = false;
    for (const Engine::PhysicsSystem::Hit& hit : hits)
        grounded = grounded || glm::distance(hit.point, root) <= cGroundedDistance;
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

void HumanPlayerController::JumpLogic()
{
    const bool before = wasGrounded;
    Hits hits;
    IsGrounded(hits);
    if (hits.empty())
    {
        wasGrounded = false;
        if (before)
            StartJump();
        return;
    }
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
    if (Engine::Rigidbody* body = Body(); body && GetSettings())
        body->AddForce({0.0f, GetSettings()->playerJumpForce, 0.0f}, Engine::EForceMode::Impulse);
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("jump", true);
    RequestFeedback(Engine::EHapticKind::LightImpact, FeedbackTypes::StartJump);
}

void HumanPlayerController::EndJump()
{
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
    cachedIsGrounded.reset();
}

void HumanPlayerController::OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                                  float powerMultiplier)
{
    // A shot still in flight when the level ended (won or lost) must not
    // start a second ending.
    if (IsDead() || (levelController.IsValid() && !levelController->IsActivated()))
        return;
    if (hasShield)
    {
        // Through the setter, so the bubble breaks with the shield.
        SetHasShield(false);
        hitShield.Invoke();
        return;
    }
    PlayerController::OnHit(worldHitPoint, direction, powerMultiplier);
    if (const auto& settings = GetSettings())
        EnableRagdollAndDoImpact(worldHitPoint, direction, settings->bulletImpactForceBody * powerMultiplier,
                                 settings->bulletImpactForceLimb);
    Die();
}

void HumanPlayerController::Die()
{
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
        animator->Rebind();
        animator->SetTrigger("revive");
    }
    SetDead(false);
    // The probe must see the landing again before the next hop.
    wasGrounded = false;
    cachedIsGrounded.reset();
    if (stateMachineController.IsValid())
        stateMachineController->StartState<IdleState>();
}

glm::vec3 HumanPlayerController::GetAndPopRevivePosition()
{
    if (playerTrack)
    {
        playerTrack->SetFallback(lastGroundedPosition);
        const float minDistance = GetSettings() ? GetSettings()->playerTrackMinDistanceToEnemy : 0.0f;
        // Opponents join the choice when they exist; until then every
        // recorded place is safe.
        if (std::optional<glm::vec3> place = playerTrack->GetRespawnPosition({}, 0.0f, minDistance))
            return *place;
    }
    return lastGroundedPosition;
}

void HumanPlayerController::PlayAlternatingQuickPunchAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetTrigger(isLeftPunch ? "pet1" : "pet0");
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
    visual->Build();
    const bool known = selectedCharacter >= 0 && selectedCharacter < visual->SkinCount();
    visual->SetSkin(known ? selectedCharacter : 0);
}

void HumanPlayerController::RequestFeedback(Engine::EHapticKind kind, int id)
{
    if (feedbackController.IsValid())
        feedbackController->Feedback(*this, kind, id);
}

} // namespace DefaultNamespace
