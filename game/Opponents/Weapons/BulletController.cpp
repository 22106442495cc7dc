/*
 * Moves a bullet forward, strikes the first character on the way and ends the bullet. OnEnable
 * records the sweep point; each Update then moves the bullet, tests the segment from the recorded
 * point to the new one and records the new point for the next frame. A strike, a spent range or an
 * unusable speed ends in Destruct, which outside callers may also use.
 */
#include "game/Opponents/Weapons/BulletController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"
#include "game/Player/PlayerController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/View/ParticleSystemView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BulletController);

void BulletController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "RaycastPoint", raycastPoint);
}

void BulletController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(physics);
}

PlayerController* BulletController::Shooter() const
{
    // The shooter is kept as a reference to its object and looked up on demand. If that object is
    // gone the result is null, and the sweep then excludes nobody.
    return shooter->IsValid() ? (*shooter)->GetComponent<PlayerController>() : nullptr;
}

void BulletController::SetShooter(PlayerController* value)
{
    *shooter = value ? value->Owner().GetRef() : Engine::Ref<Engine::GameObject>();
}

glm::vec3 BulletController::SweepPoint() const
{
    return raycastPoint.IsValid() ? raycastPoint->GetTransform().Position() : GetTransform().Position();
}

void BulletController::OnEnable()
{
    *lastPosition = SweepPoint();
}

void BulletController::Update()
{
    if (*isDestructed || !settings)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    Engine::Transform& transform = GetTransform();
    // At a bulletSpeed of 50 and a frame of 0.02 seconds the bullet moves 1 unit.
    const glm::vec3 step = transform.Forward() * (dt * settings->bulletSpeed);
    // A speed that is no number would carry the bullet to no place, where it
    // never runs out of range and blocks its shooter for good: it ends here.
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z))
    {
        Destruct();
        return;
    }
    transform.SetPosition(transform.Position() + step);

    const glm::vec3 now = SweepPoint();
    const glm::vec3 segment = now - *lastPosition;
    const float length = glm::length(segment);
    if (StrikeFirstCharacter(*lastPosition, segment, length))
        return;
    *lastPosition = now;
    // A NaN added to the total would stay there and make the range test below false for good.
    if (std::isfinite(length))
        *distanceTravelled += length;
    // Tested after the sweep, so the last stretch can still strike, and the bullet may overshoot
    // the limit by part of a step.
    if (*distanceTravelled >= settings->bulletMaxDistanceBeforeDestruct)
        Destruct();
}

bool BulletController::StrikeFirstCharacter(const glm::vec3& from, const glm::vec3& segment, float length)
{
    if (!physics || !(length > 1e-6f) || !std::isfinite(length))
        return false;
    std::vector<Engine::PhysicsSystem::Hit> hits;
    physics->RaycastAll(from, segment / length, length, hits, settings->ShootLayerMask.bits);
    const PlayerController* own = Shooter();
    // Hits are taken in the order RaycastAll returns them. Colliders without a character and those
    // of the shooter are passed over, and the loop ends at the first strike, so one bullet hurts
    // one character.
    for (const Engine::PhysicsSystem::Hit& hit : hits)
    {
        PlayerController* character = PlayerController::GetFromCollider(hit.collider);
        if (character == nullptr || character == own)
            continue;
        character->OnHit(hit.point, GetTransform().Forward(), 1.0f);
        Destruct();
        return true;
    }
    return false;
}

void BulletController::Destruct()
{
    if (*isDestructed)
        return;
    *isDestructed = true;
    // The effect goes under the bullet's parent, not the bullet itself, so destroying the bullet
    // does not take it along.
    if (settings && settings->bulletImpactParticles.IsValid())
        LibraryOrlix::Miscellaneous::View::ParticleSystemView::Spawn(
            *settings->bulletImpactParticles, GetTransform().Parent(), GetTransform().Position());
    GetWorld().Destroy(Owner());
}

} // namespace DefaultNamespace
