/*
 * Gives an opponent its sight, aim and death, while a state machine decides how it behaves. Awake
 * collects the eye, gun hand and patrol follower, and the sight and aim methods work from them.
 * The three ways of being hit meet in StartDieState and end in Die, which pays gems and lets
 * CheckExtraType name the kind of kill from flags. Those flags must therefore be set before
 * StartDieState. Apart from this, SetShoot schedules a delayed check that rewards the player for
 * surviving a shot, unless a revive or a shield hit cancels it.
 */
#include "game/Opponents/ComputerPlayerController.h"

#include "game/Career/GameDataManager.h"
#include "game/Opponents/ExtraAnnouncer.h"
#include "game/Opponents/States/ComputerDieState.h"
#include "game/Opponents/States/ComputerIdleState.h"
#include "game/Opponents/States/ComputerLookAroundState.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/States/ComputerWalkState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Presentation/AudioManager.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"
#include "library/Miscellaneous/View/ParticleSystemView.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/LineRenderer.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ComputerPlayerController);

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
using LibraryOrlix::StateMachine::StateMachineController;

Engine::Event<ExtraType> ComputerPlayerController::ComputerPlayerExtra;

namespace
{
// Unsigned horizontal angle in degrees between two directions; 0 when
// either has no horizontal extent.
float FlatAngle(glm::vec3 a, glm::vec3 b)
{
    // Height is dropped from both directions, so a player on a roof straight ahead is at angle 0,
    // just like one on the ground.
    a.y = 0.0f;
    b.y = 0.0f;
    return Engine::Math::Angle(a, b);
}
} // namespace

void ComputerPlayerController::Reflect(Engine::FieldVisitor& visitor)
{
    PlayerController::Reflect(visitor);
    Engine::Field(visitor, "DropPoint", dropPoint);
    Engine::Field(visitor, "EyePosition", eyePosition);
    Engine::Field(visitor, "currencySpawnPosition", currencySpawnPosition);
    Engine::Field(visitor, "crouchWhenPlayerOutOfReach", crouchWhenPlayerOutOfReach);
    Engine::Field(visitor, "splinePath", splinePath);
}

void ComputerPlayerController::Inject(Engine::Injection& injection)
{
    PlayerController::Inject(injection);
    injection.Get(stateMachineController);
    injection.Get(signalBus);
    injection.Get(physics);
    // A level binds the player, its gem factory and the catalogue; a
    // preview or a bench may place an opponent without them.
    injection.Optional(humanPlayerController);
    injection.Optional(feedbackController);
    injection.Optional(gemControllerFactory);
    injection.Optional(levelManagementController);
    injection.Optional(levelController);
    injection.Optional(audioManager);
    injection.Optional(gameDataManager);
    injection.Optional(preferences);
}

void ComputerPlayerController::Awake()
{
    PlayerController::Awake();
    // A character built from a rig finds the eye and the gun hand among the
    // rig's named nodes, so they move with the head and the hand.
    if (auto* visual = Owner().GetComponent<Engine::CharacterVisual>(); visual && visual->Build())
    {
        // The built body comes on the default layer; all of an opponent
        // (and so the gun its hand takes on) is on the opponent's.
        LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects::SetLayerRecursive(Owner(),
                                                                                      Owner().Layer());
        for (const Engine::Ref<Engine::GameObject>& node : visual->Parts().nodes)
        {
            if (!node.IsValid())
                continue;
            // An authored eye or hand takes precedence; otherwise the first node with the matching
            // name is used.
            if (!eyePosition.IsValid() && node->Name() == cEyeNode)
                eyePosition = node;
            if (!weaponAttributeContainer.IsValid() && node->Name() == cWeaponHandNode)
                weaponAttributeContainer = node;
        }
    }
    // The follower sits on the opponent's own object: a patrol is the only
    // thing that moves it, and only once the walk state asks.
    splineController = Owner().GetComponent<Engine::SplineFollower>();
    if (splineController.IsValid())
    {
        // Clears whatever the follower was authored with and leaves it stopped and disabled, so it
        // cannot pull the opponent along before a patrol begins.
        splineController->SetPath(nullptr);
        splineController->SetEndMode(Engine::ESplineEndMode::Clamp);
        // A negative patrol speed is raised to 0 rather than sending the follower backwards.
        if (const auto& settings = GetSettings())
            splineController->SetSpeed(std::max(0.0f, settings->patrolWalkSpeed));
        splineController->StopMoving();
        splineController->SetEnabled(false);
    }
}

void ComputerPlayerController::Start()
{
    PlayerController::Start();
    // The problems reported here do not stop the opponent: the sight methods fall back to the
    // root's position, and without a player they report nothing seen.
    if (!eyePosition.IsValid())
        Engine::Log::ErrorFrom("ComputerPlayerController", "{} has no EyePosition: it looks from its root",
                               Owner().Description());
    if (!humanPlayerController.IsValid())
        Engine::Log::WarningFrom("ComputerPlayerController", "{} has no player to look for",
                                 Owner().Description());
    if (splinePath.IsValid() && !splineController.IsValid())
        Engine::Log::ErrorFrom("ComputerPlayerController",
                               "{} has a patrol path but no SplineFollower: it stands guard instead",
                               Owner().Description());
    // Held for the opponent's life and dropped with it: the revive signal
    // belongs to the main context, which outlives every level.
    if (signalBus && signalBus->IsDeclared<ReviveSignal>())
        reviveConnection = signalBus->Subscribe<ReviveSignal>([this] { playerRevive(); });
}

void ComputerPlayerController::OnEnable()
{
    PlayerController::OnEnable();
    // A shot caught by the shield is no dodge, so it cancels pending checks just as a revive does.
    if (humanPlayerController.IsValid())
        hitShieldConnection = humanPlayerController->hitShield.Subscribe([this] { playerRevive(); });
}

void ComputerPlayerController::OnDisable()
{
    hitShieldConnection.Disconnect();
    PlayerController::OnDisable();
}

Engine::SplinePath* ComputerPlayerController::SplinePath() const
{
    return splinePath.Get();
}

// Each call with true schedules a check of whether the player outlived the shot. Setting false
// does not cancel a check already waiting; only playerRevive does that.
void ComputerPlayerController::SetShoot(bool value)
{
    shoot = value;
    if (value)
        Invoke(cCheckShootExtra, cShootExtraDelay, [this] { CheckShootExtra(); });
}

HumanPlayerController* ComputerPlayerController::GetHumanPlayer() const
{
    return humanPlayerController.Get();
}

AttributeWeaponController* ComputerPlayerController::Weapon() const
{
    // Calls the inherited accessor of this name and constructs nothing. Inside this class the
    // plain name means that function, which is why the type is written with its namespace in the
    // methods below.
    return AttributeWeaponController();
}

// Gives the facing direction, tilted down towards the aim point when a precise laser is asked for.
// Only the height comes from the aim point; the heading stays the body's own, so turning remains a
// matter of rotating the opponent.
glm::vec3 ComputerPlayerController::AimDirection() const
{
    glm::vec3 result = GetTransform().Forward();
    if (!setLaserPrecise || !overrideAimPoint)
        return result;
    DefaultNamespace::AttributeWeaponController* weapon = Weapon();
    const glm::vec3 muzzle = weapon && weapon->BulletPosition()
                                 ? weapon->BulletPosition()->GetTransform().Position()
                                 : GetTransform().Position();
    const glm::vec3 toAim = *overrideAimPoint - muzzle;
    const float length = glm::length(toAim);
    // Sine of the slope from muzzle to aim point. For an offset of (0, -3, 4) the length is 5 and
    // the slope -0.6, so a forward of (0, 0, 1) becomes (0, -0.6, 1), which is not of unit length.
    // An aim point above the muzzle gives 0, a level shot.
    const float down = length > 1e-6f ? toAim.y / length : 0.0f;
    result.y = down < 0.0f ? down : 0.0f;
    return result;
}

bool ComputerPlayerController::IsLookingForPlayer() const
{
    return stateMachineController.IsValid() && (stateMachineController->IsIn<ComputerShootPlayerState>() ||
                                                stateMachineController->IsIn<ComputerLookAroundState>());
}

void ComputerPlayerController::SetControl(bool hasControl)
{
    if (hasControl)
        TryStartIdleState();
    else if (stateMachineController.IsValid())
        stateMachineController->StopState();
}

// Also the way back under control, through SetControl. A patrol needs both a path and a follower;
// with either one missing the opponent stands idle. The dead are refused, so a late call cannot
// bring a body back to work.
void ComputerPlayerController::TryStartIdleState()
{
    if (IsDead() || !stateMachineController.IsValid())
        return;
    if (splinePath.IsValid() && splineController.IsValid())
        stateMachineController->StartState<ComputerWalkState>();
    else
        stateMachineController->StartState<ComputerIdleState>();
}

// Casts one ray from the eye towards the player and accepts him only if he is the first thing
// struck. The angle is reported but not judged here, and it is filled in even when the answer is
// false, provided player, settings and physics exist.
bool ComputerPlayerController::IsHumanPlayerInSight(Hit& hit, float* angleOut) const
{
    hit = {};
    float ignored = 0.0f;
    float& angle = angleOut ? *angleOut : ignored;
    // Callers get 0 when the method leaves before an angle can be measured.
    angle = 0.0f;
    HumanPlayerController* player = humanPlayerController.Get();
    const auto& settings = GetSettings();
    if (player == nullptr || !settings || !physics)
        return false;
    const glm::vec3 eye =
        eyePosition.IsValid() ? eyePosition->GetTransform().Position() : GetTransform().Position();
    // Aims at the player's marked target when he has one, otherwise at his root.
    const glm::vec3 target = player->AimTarget() ? player->AimTarget()->GetTransform().Position()
                                                 : player->GetTransform().Position();
    const glm::vec3 d = target - eye;
    const glm::vec3 flat{d.x, 0.0f, d.z};
    angle = FlatAngle(flat, GetTransform().Forward());
    const float distance = settings->computerSightDistance;
    // Range is measured over the ground, so height alone does not put the player out of reach. The
    // negated form also refuses a NaN distance.
    if (!(glm::length(flat) < distance))
        return false;
    // Almost level, whatever the height difference: a player far above or
    // below is seen only where this ray still meets one of his colliders.
    const glm::vec3 direction{d.x, std::clamp(d.y, -cSightRayMaxRise, cSightRayMaxRise), d.z};
    // Eye and target in the same spot leave nothing to normalize.
    if (!(glm::length(direction) > 1e-6f))
        return false;
    Hit found;
    if (!physics->Raycast(eye, glm::normalize(direction), distance, found, settings->ShootLayerMask.bits,
                          Engine::EQueryTriggers::Ignore))
        return false;
    // A wall or another opponent in front of the player ends the ray first and hides him, as far
    // as the shoot mask includes it.
    if (PlayerController::GetFromCollider(found.collider) != player)
        return false;
    // Handed over only on success; after a false answer the caller's hit is empty.
    hit = found;
    return true;
}

// Adds the view angle to the sight test and, unlike the other overload, changes the opponent: once
// he has seen the player, CheckExtraType no longer pays a quiet kill for him. Use the const
// overload for a look without that effect.
bool ComputerPlayerController::IsHumanPlayerInSight(Hit& hit, float maxAngle)
{
    float angle = 0.0f;
    if (!IsHumanPlayerInSight(hit, &angle) || !(angle < maxAngle))
        return false;
    beQuiet = false;
    return true;
}

// Tests direction alone, with no range and no walls. The angle is unsigned, so the setting is half
// the cone: with 45, points up to 45 degrees to the left or right are inside, 90 degrees in all.
bool ComputerPlayerController::IsPointInViewArea(const glm::vec3& position) const
{
    const auto& settings = GetSettings();
    if (!settings)
        return false;
    const glm::vec3 eye =
        eyePosition.IsValid() ? eyePosition->GetTransform().Position() : GetTransform().Position();
    return FlatAngle(position - eye, GetTransform().Forward()) < settings->computerConeAngle;
}

// Finds where the gun points now and has the weapon draw its laser to that place. It follows
// AimDirection, so the line shows the opponent's real heading and not the player's position.
void ComputerPlayerController::UpdateAimPointAndLaser()
{
    DefaultNamespace::AttributeWeaponController* weapon = Weapon();
    const auto& settings = GetSettings();
    if (weapon == nullptr || !settings)
        return;
    AbstractWeaponController::Ray ray;
    ray.origin = weapon->BulletPosition() ? weapon->BulletPosition()->GetTransform().Position()
                                          : GetTransform().Position();
    ray.direction = AimDirection();
    AbstractWeaponController::Hit hit;
    // AimDirection may return a vector that is not of unit length, and the end point below
    // multiplies it by a distance, so it is normalized first.
    const glm::vec3 direction =
        glm::length(ray.direction) > 1e-6f ? glm::normalize(ray.direction) : GetTransform().Forward();
    // With nothing struck the line ends in the air, at sight distance from the muzzle.
    aimRayPoint =
        weapon->TryGetHit(ray, hit) ? hit.point : ray.origin + direction * settings->computerSightDistance;
    // The gun ends its line there and rests the glow just in front of the
    // surface, where it is not buried in what the ray struck.
    weapon->ShowAimAt(aimRayPoint);
}

void ComputerPlayerController::OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                                     float powerMultiplier)
{
    PlayerController::OnHit(worldHitPoint, direction, powerMultiplier);
    if (const auto& settings = GetSettings())
    {
        // The multiplier scales the push on the body only: a body impact of 10 with a multiplier
        // of 1.5 pushes with 15, while the limb's value stays as set. Without settings there is no
        // push and no effect, but the opponent still dies.
        EnableRagdollAndDoImpact(worldHitPoint, direction, settings->kickImpactBody * powerMultiplier,
                                 settings->kickImpactLimb);
        SpawnMeleeImpact(worldHitPoint, direction);
    }
    PlayHitSound();
    StartDieState();
}

void ComputerPlayerController::OnHitByBmob(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                                           float powerMultiplier)
{
    // Must be set before StartDieState, because Die can follow from there and its CheckExtraType
    // reads the flag.
    dieByBomb = true;
    if (const auto& settings = GetSettings())
    {
        EnableRagdollAndDoImpact(worldHitPoint, direction, settings->kickImpactBody * powerMultiplier,
                                 settings->kickImpactLimb);
        SpawnMeleeImpact(worldHitPoint, direction);
    }
    StartDieState();
}

// Death by being struck by another opponent's body. The ragdoll is switched on without an added
// impulse, and multiDie marks the kill for CheckExtraType.
void ComputerPlayerController::OnHitByComputerPlayer(const glm::vec3& worldHitPoint,
                                                     ComputerPlayerController& hitByPlayer)
{
    ToggleRagdollEnabled(true);
    multiDie = true;
    if (const auto& settings = GetSettings())
        SpawnEffect(settings->bulletImpactParticles, worldHitPoint,
                    worldHitPoint - hitByPlayer.GetTransform().Position());
    PlayHitSound();
    StartDieState();
}

void ComputerPlayerController::OnCollisionEnter(const Engine::Collision& collision)
{
    auto* other =
        dynamic_cast<ComputerPlayerController*>(PlayerController::GetFromCollider(collision.collider));
    // Only a dead opponent's body knocks others down. Living ones may bump into each other, and
    // contact with his own parts is ignored.
    if (other == nullptr || other == this || !other->IsDead())
        return;
    // A collision reported without contact points is placed at this opponent's root.
    const glm::vec3 point =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    OnHitByComputerPlayer(point, *other);
}

void ComputerPlayerController::IgnoreCollisions(Engine::Collider& collider, bool enabled)
{
    // A collider without a body (never woken, or gone with a level torn
    // down) has nothing to ignore.
    if (!physics || collider.ColliderHandle().IsNull())
        return;
    // Both the capsule and the body parts are covered, since the collider could meet either. The
    // flag is passed on unchanged for each pair, so the same call with the opposite value undoes
    // it.
    if (ColliderController* capsule = GetColliderController())
        if (Engine::Collider* own = capsule->Owner().GetComponent<Engine::Collider>();
            own != nullptr && !own->ColliderHandle().IsNull())
            physics->IgnoreCollision(collider, *own, enabled);
    for (const BodyPartModel& part : BodyParts())
        if (part.collider.IsValid() && !part.collider->ColliderHandle().IsNull())
            physics->IgnoreCollision(collider, *part.collider, enabled);
}

void ComputerPlayerController::StartDieState()
{
    // Without a state machine there is no die state to enter, so death is carried out directly.
    if (stateMachineController.IsValid())
        stateMachineController->StartState<ComputerDieState>();
    else
        Die();
}

void ComputerPlayerController::Die()
{
    // Several hits can land on one opponent, such as a blast that finds many of his colliders.
    // This guard keeps gems, signal and reward to one payment.
    if (IsDead())
        return;
    PlayerController::Die();
    // Runs once the cause flags are settled; a hit arriving later can still set a flag, but the
    // guard above keeps it from changing the reward.
    CheckExtraType();
    if (stateMachineController.IsValid())
        stateMachineController->StopState();
    const glm::vec3 spawn = currencySpawnPosition.IsValid() ? currencySpawnPosition->GetTransform().Position()
                                                            : GetTransform().Position();
    // Gems for the death itself; the extra for a special kill is dropped separately in
    // CheckExtraType.
    DropGems(spawn, deathInChain);
    if (feedbackController.IsValid())
        feedbackController->Feedback(*this, Engine::EHapticKind::HeavyImpact,
                                     FeedbackTypes::ComputerPlayerDies);
    if (signalBus)
        signalBus->TryFire(ComputerDieSignal(Engine::Ref<ComputerPlayerController>(*this)));

    using LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects::SetLayerRecursive;
    const Engine::LayerTable& layers = Engine::LayerTable::Project();
    // A project without this layer leaves the body where it was. BombController's blast searches
    // only the "Computer Player" layer, so a change of layer here also affects whether later
    // blasts find the body.
    if (const int phase1 = layers.FindLayer("Dead Player Fase 1"); phase1 >= 0)
        SetLayerRecursive(Owner(), phase1);
    // An invocation of this component: a level unloaded within the second
    // takes it along instead of leaving it to touch a destroyed body.
    if (const int phase2 = layers.FindLayer("Dead Player Fase 2"); phase2 >= 0)
        Invoke(cDeadLayerPhase2, cDeadLayerPhase2Delay,
               [this, phase2] { SetLayerRecursive(Owner(), phase2); });
}

// Picks one kind of kill, with the bomb first, then a falling body, then an unnoticed kill. A bomb
// kill that no longer earns its extra stays normal, even if the opponent had seen nothing.
void ComputerPlayerController::CheckExtraType()
{
    ExtraType extra = ExtraType::normal;
    if (dieByBomb)
    {
        const int stored = preferences ? preferences->GetInt(cBombKey, 0) : 0;
        // The stored number is the last level that paid for a bomb kill. With 4 stored and level 5
        // running the kill pays; SetPrefs then stores 5, and further blasts in level 5 count as
        // normal until the progression rises.
        if (stored < LevelProgression())
        {
            // Written a moment later, so every opponent the same blast takes
            // counts as a bomb kill.
            Invoke(cSetPrefs, cSetPrefsDelay, [this] { SetPrefs(); });
            extra = ExtraType::boomKill;
        }
    }
    else if (multiDie)
        extra = ExtraType::multiKill;
    else if (beQuiet)
        extra = ExtraType::quietkill;
    // Without a factory no gems appear, so the announcement must say 0 instead of the usual
    // amount.
    const bool paid = extra != ExtraType::normal && gemControllerFactory;
    if (extra != ExtraType::normal)
        DropGems(ExtraGemPosition(), cExtraGems);
    // Raised for normal kills too, so listeners have to check the type.
    ComputerPlayerExtra.Invoke(extra);
    ExtraAnnouncer::Announce(extra, BodyPosition(), paid ? cExtraGems : 0, GetWorld().GetTime().GameTime());
}

glm::vec3 ComputerPlayerController::BodyPosition() const
{
    // The hips where the body fell or flew, not the root it left behind.
    for (const BodyPartModel& part : BodyParts())
        if (part.collider.IsValid())
            return part.collider->GetTransform().Position();
    // With no usable body part, a point 1 unit above the root stands in for the hips.
    return GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

// Runs a set delay after a shot began. A player who is still alive by then counts as having dodged
// it, since a revive or a shield hit would have cancelled the check.
void ComputerPlayerController::CheckShootExtra()
{
    HumanPlayerController* player = humanPlayerController.Get();
    if (player == nullptr || player->IsDead())
        return;
    // Gems and announcement come once per opponent, while the career counter below goes up each
    // time: surviving three shots from one opponent pays once and counts three.
    if (!getShootExtra)
    {
        getShootExtra = true;
        DropGems(ExtraGemPosition(), cExtraGems);
        ComputerPlayerExtra.Invoke(ExtraType::avoidBullet);
        // Announced where the player is: it is his dodge.
        ExtraAnnouncer::Announce(ExtraType::avoidBullet, ExtraGemPosition(),
                                 gemControllerFactory ? cExtraGems : 0, GetWorld().GetTime().GameTime());
    }
    if (gameDataManager.IsValid())
        gameDataManager->AddTimes(cAvoidBulletCareerId);
}

void ComputerPlayerController::SetPrefs()
{
    // Closes the bomb reward for the current level by storing its progression under the key
    // CheckExtraType compares.
    if (preferences)
        preferences->SetInt(cBombKey, LevelProgression());
}

// Reached from two sides, the revive signal subscribed in Start and the player's hitShield event
// subscribed in OnEnable.
void ComputerPlayerController::playerRevive()
{
    // Every pending check: a shot that killed the player (then revived) or
    // that the shield took was never avoided.
    CancelInvoke(cCheckShootExtra);
}

// Places the effect under the level's runtime root when there is a level, turned to look along the
// facing direction. The view removes itself after playing, so nothing is kept here.
void ComputerPlayerController::SpawnEffect(const Engine::Ref<Engine::GameObject>& effect,
                                           const glm::vec3& position, const glm::vec3& facing)
{
    if (!effect.IsValid())
        return;
    const glm::quat rotation = Engine::Math::LookRotation(facing);
    if (auto view = LibraryOrlix::Miscellaneous::View::ParticleSystemView::Spawn(*effect, RuntimeRoot(),
                                                                                 position, rotation))
        view->PlayAndDestroySmoothly();
}

void ComputerPlayerController::SpawnMeleeImpact(const glm::vec3& position, const glm::vec3& facing)
{
    const auto& settings = GetSettings();
    // An empty list must be caught here, because the random index below needs at least one entry
    // to choose from.
    if (!settings || settings->meleeImpactParticles.empty())
        return;
    const int count = static_cast<int>(settings->meleeImpactParticles.size());
    SpawnEffect(settings->meleeImpactParticles[Engine::Random::Global().Next(count)], position, facing);
}

void ComputerPlayerController::PlayHitSound()
{
    if (audioManager.IsValid())
        audioManager->PlayHit();
}

void ComputerPlayerController::DropGems(const glm::vec3& position, int amount)
{
    // A missing factory or an amount of 0 or less drops nothing, so callers need not check either.
    if (gemControllerFactory && amount > 0)
        gemControllerFactory->Create(position, amount);
}

// Extra gems appear by the player and not by the body, however far away the kill was. Without a
// player the opponent's own position is used.
glm::vec3 ComputerPlayerController::ExtraGemPosition() const
{
    const glm::vec3 player = humanPlayerController.IsValid()
                                 ? humanPlayerController->GetTransform().Position()
                                 : GetTransform().Position();
    return player + cExtraGemOffset;
}

// The level management controller is asked first, then the level itself. With neither, as on a
// bench, the progression counts as 1, so a bomb kill can still pay there when nothing is stored.
int ComputerPlayerController::LevelProgression() const
{
    if (levelManagementController.IsValid())
        return levelManagementController->LevelProgression();
    if (levelController.IsValid())
        return levelController->LevelProgression();
    return 1;
}

// Null without a level, and the spawned effect then gets no parent from here.
Engine::Transform* ComputerPlayerController::RuntimeRoot() const
{
    return levelController.IsValid() ? &levelController->RuntimeGeneratedRootTransform() : nullptr;
}

} // namespace DefaultNamespace
