/*
 * Runs a gun's reload clock, casts the test ray along its aim and carries out the shot. Update
 * advances the clock and calls OnReloaded on the frame it first reaches shootInterval; Fire calls
 * OnFire and then sets the clock back. Fire does not look at the clock itself, so asking CanShoot
 * first is up to the caller.
 */
#include "game/Opponents/Weapons/AbstractWeaponController.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace DefaultNamespace
{

void AbstractWeaponController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "BulletPosition", bulletPosition);
    Engine::Field(visitor, "shootInterval", shootInterval);
    Engine::Field(visitor, "muzzleParticles", muzzleParticles);
}

void AbstractWeaponController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(physics);
}

void AbstractWeaponController::Awake()
{
    // A fresh weapon counts as reloaded, so it may fire on its first ready
    // frame.
    reloadTime = shootInterval;
    isReloaded = true;
}

void AbstractWeaponController::Update()
{
    const bool wasReloaded = isReloaded;
    reloadTime += GetWorld().GetTime().DeltaTime();
    isReloaded = shootInterval <= reloadTime;
    if (!wasReloaded && isReloaded)
        OnReloaded();
}

bool AbstractWeaponController::TryGetHit(const Ray& ray, Hit& hit)
{
    hit = Hit{};
    hit.ray = ray;
    const float length = glm::length(ray.direction);
    const bool usable = length > 1e-6f && std::isfinite(length);
    // A zero or non-finite direction cannot be normalised: it falls back to +Z and skips the cast,
    // so from origin (0, 0, 0) the miss point is (0, 0, 100).
    const glm::vec3 direction = usable ? ray.direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    if (usable && physics && settings)
    {
        Engine::PhysicsSystem::Hit found;
        if (physics->Raycast(ray.origin, direction, settings->computerSightDistance, found,
                             settings->ShootLayerMask.bits, Engine::EQueryTriggers::Ignore))
        {
            hit.collider = found.collider;
            hit.point = found.point;
            return true;
        }
    }
    hit.point = ray.origin + direction * cMissDistance;
    return false;
}

void AbstractWeaponController::Fire(const Hit& hit)
{
    OnFire(hit);
    // With shootInterval 1.0 the clock climbs from -0.5 to 1.0, so the next shot is ready after
    // 1.5 seconds. Clearing isReloaded here makes IsReloaded false at once, not only from the next
    // Update.
    reloadTime = -ReloadDelay;
    isReloaded = false;
}

void AbstractWeaponController::OnFire(const Hit&)
{
    if (muzzleParticles.IsValid())
        muzzleParticles->Play();
}

} // namespace DefaultNamespace
