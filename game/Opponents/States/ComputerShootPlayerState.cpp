/*
 * Once the opponent is standing, each tick works out where its gun points and whether the player
 * is within the view cone, then turns, fires or gives way to looking around. Tick casts the aim
 * ray once and hands that hit down to TryShootHumanPlayer, so the timing and the shot rest on the
 * same result. IsPlayerInSight also keeps the unseen time, which the next tick tests first. Shot
 * progress, unseen time and turn speed all carry over from tick to tick.
 */
#include "game/Opponents/States/ComputerShootPlayerState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerLookAroundState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Services/AbTestController.h"
#include "game/Session/Settings.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace DefaultNamespace
{

using LineTypes = AttributeWeaponController::LineTypes;

void ComputerShootPlayerState::Inject(Engine::Injection& injection)
{
    AbstractComputerAimState::Inject(injection);
    // The cohort's flags come from the publisher's controller where the
    // services run, else from a flags record bound as a setting (a preview,
    // a test); with neither every opponent shoots at the usual pace.
    injection.Optional(abTestController);
    injection.Optional(abTestData);
}

void ComputerShootPlayerState::Start()
{
    AbstractComputerAimState::Start();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("standup", true);
    if (ComputerPlayerController* self = Opponent())
        if (AttributeWeaponController* weapon = self->Weapon())
        {
            weapon->ToggleLaserEnabled(true);
            weapon->SetLineType(LineTypes::Searching);
        }
    startShootingProgress = 0.0f;
    // Without settings the delay and turn speed keep their earlier values. Tick stops on the same
    // check, so no shot goes out on a zero delay.
    const auto& settings = GetSettings();
    if (!settings)
        return;
    const bool slow = abTestController.IsValid() ? abTestController->AbTestData().EnemiesTakeLongerToShoot
                                                 : abTestData && abTestData->EnemiesTakeLongerToShoot;
    startShootDelay = slow ? settings->computerStartShootSlowDelay : settings->computerStartShootDelay;
    // Turning begins at the standing speed. Tick swaps in the follow speed when the aim lands on
    // the player and never swaps back, so only a new Start restores this one.
    lerpSpeed = settings->computerStandAimRotationLerp;
}

void ComputerShootPlayerState::Tick()
{
    AbstractComputerAimState::Tick();
    // Nothing counts while the opponent is still getting up.
    if (!IsStanding())
        return;
    ComputerPlayerController* self = Opponent();
    AttributeWeaponController* weapon = self ? self->Weapon() : nullptr;
    const auto& settings = GetSettings();
    if (self == nullptr || weapon == nullptr || !settings)
        return;
    self->UpdateAimPointAndLaser();
    // The unseen time was summed by IsPlayerInSight in earlier ticks, so the change of state comes
    // a tick after the limit is reached.
    if (playerOutOfSightDuration >= settings->computerLosePlayerDelay)
    {
        if (auto* machine = self->StateMachine())
            machine->StartState<ComputerLookAroundState>();
        return;
    }

    HumanPlayerController* player = self->GetHumanPlayer();
    AbstractWeaponController::Ray ray;
    ray.origin = weapon->BulletPosition() ? weapon->BulletPosition()->GetTransform().Position()
                                          : self->GetTransform().Position();
    ray.direction = self->AimDirection();
    AbstractWeaponController::Hit hit;
    weapon->TryGetHit(ray, hit);
    const bool aimOnPlayer = player && PlayerController::GetFromCollider(hit.collider.Get()) == player;
    // Call this once a tick: each unseen call adds the frame's time, so a second call would lose
    // the player in half the delay.
    const bool inSight = IsPlayerInSight(settings->computerConeAngle);
    const bool blocking = IsBlockingBullet();
    weapon->ToggleLaserPointerEnabled(!blocking);
    if (aimOnPlayer)
    {
        weapon->SetLineType(LineTypes::Active);
        lerpSpeed = settings->computerAimFollowRotationLerp;
    }
    else
        weapon->SetLineType(inSight ? LineTypes::Searching : LineTypes::Inactive);
    // Leaving here freezes the progress rather than clearing it, and skips the turn as well.
    if (!inSight || blocking)
        return;

    const float dt = GetWorld().GetTime().DeltaTime();
    // Progress is clamped at zero: 0.5 s on the player and then 0.2 s off leaves 0.3 s, while 0.6
    // s off leaves 0 and not a debt.
    startShootingProgress =
        aimOnPlayer ? startShootingProgress + dt : std::max(0.0f, startShootingProgress - dt);

    const glm::vec3 target = player->AimTarget() ? player->AimTarget()->GetTransform().Position()
                                                 : player->GetTransform().Position();
    glm::vec3 look = target - self->GetTransform().Position();
    // Dropping the height keeps the body upright. The length check skips a player straight above
    // or below, who gives no horizontal direction to look along.
    look.y = 0.0f;
    if (glm::length(look) > 1e-6f)
    {
        Engine::Transform& transform = self->GetTransform();
        transform.SetRotation(Engine::Math::Nlerp(transform.Rotation(), Engine::Math::LookRotation(look),
                                                  TurnFactor(lerpSpeed, dt)));
    }
    // Firing does not reset the progress. IsBlockingBullet spaces the shots instead, so the next
    // one may follow as soon as the last bullet is far enough away.
    if (startShootingProgress >= startShootDelay && IsStanding())
        TryShootHumanPlayer(hit);
}

bool ComputerShootPlayerState::IsPlayerInSight(float maxAngle)
{
    ComputerPlayerController* self = Opponent();
    ComputerPlayerController::Hit hit;
    float angle = 0.0f;
    const bool seen = self && self->IsHumanPlayerInSight(hit, &angle);
    // Being seen and being in the cone are kept apart: a player seen at angle 40 with a maxAngle
    // of 30 counts as out of sight, yet the aim point below still moves to him.
    playerInSight = seen && angle < maxAngle;
    playerOutOfSightDuration =
        playerInSight ? 0.0f : playerOutOfSightDuration + GetWorld().GetTime().DeltaTime();
    if (seen)
        self->SetOverrideAimPoint(hit.point);
    return playerInSight;
}

bool ComputerShootPlayerState::IsBlockingBullet() const
{
    const ComputerPlayerController* self = Opponent();
    const AttributeWeaponController* weapon = self ? self->Weapon() : nullptr;
    const BulletController* bullet = weapon ? weapon->LastBullet() : nullptr;
    // No bullet or no settings means nothing blocks. With a sight distance of 20, a bullet at 15
    // blocks and one at 20 no longer does.
    return bullet != nullptr && GetSettings() &&
           bullet->DistanceTravelled() < GetSettings()->computerSightDistance;
}

void ComputerShootPlayerState::TryShootHumanPlayer(const AbstractWeaponController::Hit& hit)
{
    ComputerPlayerController* self = Opponent();
    AttributeWeaponController* weapon = self ? self->Weapon() : nullptr;
    if (weapon == nullptr || !weapon->CanShoot())
        return;
    // Full progress alone is not enough: it drains only by the frame time, so it can still exceed
    // the delay just after the aim has slipped off the player.
    if (PlayerController::GetFromCollider(hit.collider.Get()) != self->GetHumanPlayer())
        return;
    weapon->Fire(hit);
    self->SetShoot(true);
    // LastBullet is read after Fire so that the close-range check gets the bullet of this shot.
    TryHitHumanPlayerIfTooClose(weapon->LastBullet());
}

void ComputerShootPlayerState::TryHitHumanPlayerIfTooClose(BulletController* bullet)
{
    ComputerPlayerController* self = Opponent();
    if (self == nullptr || bullet == nullptr)
        return;
    const glm::vec3 eye = self->EyePosition() ? self->EyePosition()->GetTransform().Position()
                                              : self->GetTransform().Position();
    if (AttributeWeaponController* weapon = self->Weapon())
        weapon->TryHitHumanPlayerIfTooClose(eye, bullet);
}

void ComputerShootPlayerState::Stop()
{
    // Only the line style is reset here; ComputerWalkState switches the laser off in its own
    // Start.
    if (ComputerPlayerController* self = Opponent())
        if (AttributeWeaponController* weapon = self->Weapon())
            weapon->SetLineType(LineTypes::Inactive);
    AbstractComputerAimState::Stop();
}

} // namespace DefaultNamespace
