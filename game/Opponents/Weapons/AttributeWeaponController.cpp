/*
 * Drives an opponent's gun: its aim line and pointer glow, its bullets, and its fall once dropped.
 * SetLineType picks the line's colour and ShowAimAt its far end; LateUpdate then copies the line
 * to the fainter glow line. A shot enters through the base class's Fire, which calls OnFire here
 * to create the bullet and keep it for LastBullet. Two stored flags, laserEnabled and
 * laserPointerEnabled, gate requests to show the line or the pointer, and ThrowUp clears the
 * first.
 */
#include "game/Opponents/Weapons/AttributeWeaponController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerController.h"
#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTweens.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(AttributeWeaponController);

namespace
{
Engine::Color ToColor(const glm::vec4& c)
{
    return {c.r, c.g, c.b, c.a};
}
} // namespace

void AttributeWeaponController::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractWeaponController::Reflect(visitor);
    Engine::Field(visitor, "Laser", laser);
    Engine::Field(visitor, "LaserPointer", laserPointer);
    Engine::Field(visitor, "LaserGlow", laserGlow);
    Engine::Field(visitor, "rigidbody", rigidbody);
    Engine::Field(visitor, "meshRenderers", meshRenderers);
}

void AttributeWeaponController::Inject(Engine::Injection& injection)
{
    AbstractWeaponController::Inject(injection);
    injection.Get(tweens);
    // Bullets come from the level; a gun shown outside one (a preview, the
    // validator) still aims, and a shot without a factory is reported.
    injection.Optional(bulletControllerFactory);
}

void AttributeWeaponController::Awake()
{
    AbstractWeaponController::Awake();
    ReportMissingParts();
    if (!rigidbody.IsValid())
        rigidbody = Owner().GetComponent<Engine::Rigidbody>();
    // It rides in the hand until its owner dies.
    if (rigidbody.IsValid())
    {
        // Kinematic and without collisions, the body neither falls out of the hand nor pushes
        // against its holder. ThrowUp reverses both settings.
        rigidbody->SetIsKinematic(true);
        rigidbody->SetDetectCollisions(false);
    }
    // lineType starts as Active, so this call is a real change and gets past the early return in
    // SetLineType: the line fades to the inactive colour and the pointer goes dark.
    SetLineType(LineTypes::Inactive);
}

void AttributeWeaponController::LateUpdate()
{
    if (!laserGlow.IsValid() || !laser.IsValid() || !laser->Owner().IsActiveInHierarchy())
        return;
    // Copied each LateUpdate, so colours in the middle of a fade carry over too. Only alpha is
    // scaled: a line alpha of 0.8 gives a glow alpha of 0.28.
    laserGlow->SetPositions(laser->Positions());
    Engine::Color start = laser->startColor;
    Engine::Color end = laser->endColor;
    start.a *= cGlowAlpha;
    end.a *= cGlowAlpha;
    laserGlow->SetColors(start, end);
}

void AttributeWeaponController::ReportMissingParts() const
{
    if (!bulletPosition.IsValid())
        Engine::Log::ErrorFrom("AttributeWeaponController",
                               "{} has no BulletPosition: bullets and aim rays leave from the gun's origin",
                               Owner().Description());
    if (!laser.IsValid())
        Engine::Log::ErrorFrom("AttributeWeaponController", "{} has no Laser: its aim is never shown",
                               Owner().Description());
}

BulletController* AttributeWeaponController::LastBullet() const
{
    // Destruct raises the bullet's flag before asking the world to destroy it, so the flag hides a
    // finished bullet even while the reference still resolves.
    BulletController* bullet = lastBullet->Get();
    return bullet && !bullet->IsDestructed() ? bullet : nullptr;
}

void AttributeWeaponController::SetLastBullet(BulletController* bullet)
{
    *lastBullet = bullet;
}

Engine::Color AttributeWeaponController::GetLineColor(LineTypes type) const
{
    const std::shared_ptr<Settings>& settings = GetSettings();
    switch (type)
    {
    case LineTypes::Active:
        return settings ? ToColor(settings->lineActiveColor) : Engine::Color::White();
    case LineTypes::Searching:
        return settings ? ToColor(settings->lineSearchingColor) : Engine::Color::White();
    case LineTypes::Inactive:
        return settings ? ToColor(settings->lineInactiveColor) : Engine::Color::White();
    }
    throw std::invalid_argument("AttributeWeaponController: no line colour for line type " +
                                std::to_string(static_cast<int>(type)));
}

void AttributeWeaponController::SetLineType(LineTypes type)
{
    if (type == lineType)
        return;
    // Both colours are looked up before anything changes, so an invalid type throws with the line,
    // the pointer and lineType left as they were.
    const Engine::Color from = GetLineColor(lineType);
    const Engine::Color to = GetLineColor(type);
    if (laser.IsValid() && tweens)
    {
        // The running fade has to stop first, or two tweens would write the same colours. The line
        // then starts from the full colour of the old type, even if the previous fade was only
        // half done.
        tweens->KillTweensOf(laser.Get());
        laser->SetColors(from, from);
        Engine::TweenLineColors(*tweens, *laser, to, to, cLineColorDuration);
    }
    // Stored before the toggle below, which combines its argument with this flag.
    laserPointerEnabled = type == LineTypes::Active;
    ToggleLaserPointerEnabled(laserPointerEnabled);
    lineType = type;
}

void AttributeWeaponController::ToggleLaserPointerEnabled(bool enable)
{
    if (!laserPointer.IsValid())
        return;
    laserPointer->SetEmissionEnabled(enable && laserPointerEnabled && laserEnabled, true);
}

void AttributeWeaponController::ToggleLaserEnabled(bool enable)
{
    // A request to show cannot override laserEnabled, and hiding does not change that flag, so a
    // later call with true brings the line back unless the override has turned it off.
    if (laser.IsValid())
        laser->Owner().SetActive(enable && laserEnabled);
    ToggleLaserPointerEnabled(enable ? *laserEnabled : false);
}

void AttributeWeaponController::ToggleLaserEnabledOverride(bool enable)
{
    // Unlike ToggleLaserEnabled this stores the choice: after a call with false, plain
    // ToggleLaserEnabled(true) calls leave the line off.
    laserEnabled = enable;
    ToggleLaserEnabled(enable);
}

void AttributeWeaponController::ToggleLaserPointerEnabledOverride(bool enable)
{
    // This choice lasts only until SetLineType next changes the type, which writes the same flag
    // again.
    laserPointerEnabled = enable;
    ToggleLaserPointerEnabled(enable);
}

void AttributeWeaponController::OnFire(const Hit& hit)
{
    // This override does not call the base OnFire, so the muzzle effect has to be started here.
    if (muzzleParticles.IsValid())
        muzzleParticles->Play();
    if (!bulletControllerFactory)
    {
        Engine::Log::ErrorFrom("AttributeWeaponController",
                               "{} fired without a bullet factory in its context: no bullet",
                               Owner().Description());
        // The shot still counts: Fire restarts the reload clock after OnFire returns, whether or
        // not a bullet was made.
        return;
    }
    const glm::vec3 origin =
        bulletPosition.IsValid() ? bulletPosition->GetTransform().Position() : GetTransform().Position();
    // The ray's direction may have any length, since Create normalises it. The shooter is set
    // straight after creation so that the bullet's sweep can tell its own shooter apart; a failed
    // creation leaves LastBullet null.
    BulletController* bullet = bulletControllerFactory->Create(origin, hit.ray.direction);
    if (bullet != nullptr)
        bullet->SetShooter(Owner().GetComponentInParent<PlayerController>(true));
    *lastBullet = bullet;
}

void AttributeWeaponController::ShowAimAt(const glm::vec3& aimPoint)
{
    // The line's points are in its own local space, so the world point is converted before it is
    // stored. A line with fewer than two points has no far end to move.
    if (laser.IsValid() && laser->PositionCount() > 1)
        laser->SetPosition(1, laser->GetTransform().InverseTransformPoint(aimPoint));
    if (!laserPointer.IsValid())
        return;
    const glm::vec3 muzzle =
        bulletPosition.IsValid() ? bulletPosition->GetTransform().Position() : GetTransform().Position();
    const glm::vec3 back = muzzle - aimPoint;
    const float length = glm::length(back);
    // With the muzzle 10 units from the aim point, back is scaled by 0.025, which moves the glow
    // 0.25 towards the muzzle. At 0.25 or closer the glow stays on the aim point, as the full pull
    // would carry it to the muzzle or behind it.
    const glm::vec3 glow = length > cPointerPullBack && std::isfinite(length)
                               ? aimPoint + back * (cPointerPullBack / length)
                               : aimPoint;
    laserPointer->GetTransform().SetPosition(glow);
}

// Needs the bullet that was just created, still at its starting place: the ray runs from the eye
// to the bullet's sweep point and is exactly as long as that gap. Once a player is struck the
// bullet is destructed, so LastBullet no longer returns it.
bool AttributeWeaponController::TryHitHumanPlayerIfTooClose(const glm::vec3& eyePosition,
                                                            BulletController* bullet)
{
    const std::shared_ptr<Settings>& settings = GetSettings();
    const std::shared_ptr<Engine::PhysicsSystem>& physics = GetPhysics();
    if (bullet == nullptr || !settings || !physics)
        return false;
    const Engine::GameObject* start = bullet->RaycastPoint();
    const glm::vec3 v = (start ? start->GetTransform() : bullet->GetTransform()).Position() - eyePosition;
    const float length = glm::length(v);
    // Written as a negated comparison so that a NaN length is refused along with a zero one,
    // before the division below.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return false;
    std::vector<Engine::PhysicsSystem::Hit> hits;
    physics->RaycastAll(eyePosition, v / length, length, hits, settings->shootOnlyHumanMask.bits,
                        Engine::EQueryTriggers::Ignore);
    for (const Engine::PhysicsSystem::Hit& hit : hits)
    {
        auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(hit.collider));
        if (player == nullptr)
            continue;
        // One shot is one hit: a second collider of the same player on the
        // ray must not take the shield and then the life.
        player->OnHit(hit.point, v / length, 1.0f);
        bullet->Destruct();
        return true;
    }
    return false;
}

void AttributeWeaponController::ThrowUp()
{
    // The gun leaves its parent before physics takes over, so the owner's hand no longer carries
    // it along.
    GetTransform().SetParent(nullptr, true);
    const std::shared_ptr<Settings>& settings = GetSettings();
    if (rigidbody.IsValid())
    {
        rigidbody->SetIsKinematic(false);
        rigidbody->SetDetectCollisions(true);
        // Without settings the upward push is zero, but the gun is still released and given its
        // spin.
        const float force = settings ? settings->throwWeaponOnDeathForce : 0.0f;
        rigidbody->AddForce(glm::vec3(0.0f, 1.0f, 0.0f) * force);
        rigidbody->AddTorque(Engine::Random::Global().OnUnitSphere());
    }
    // The stored flag is cleared first, so later ToggleLaserEnabled(true) calls cannot light the
    // line on a dropped gun.
    laserEnabled = false;
    ToggleLaserEnabled(false);

    // One grey material for every part, so the dropped gun reads as dead
    // like its owner; the authored material stays as it was.
    if (meshRenderers.empty() || !meshRenderers.front().IsValid() || !settings)
        return;
    Engine::MaterialPtr material = meshRenderers.front()->GetMaterial();
    if (!material)
        return;
    // With the texture gone the flat colour alone decides the look. The loop starts at 1 because
    // part 0 already has this material, and sharing it lets the single tween below recolour all
    // the valid parts together.
    material->SetMainTexture(nullptr);
    material->SetColor(ToColor(settings->gunRecolorStart));
    for (std::size_t i = 1; i < meshRenderers.size(); ++i)
        if (meshRenderers[i].IsValid())
            meshRenderers[i]->SetSharedMaterial(material);
    if (tweens)
        Engine::TweenMaterialColor(*tweens, material, ToColor(settings->gunRecolorEnd),
                                   settings->playerDieRecolorDuration);
}

} // namespace DefaultNamespace
