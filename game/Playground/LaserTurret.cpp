/*
 * Each Update turns the head toward the character, casts a level ray from the muzzle and draws the
 * beam to where it ends. The ray's result is compared with the previous frame's mOnTarget, and a
 * change from off to on goes to OnLanded, which applies the cooldown before it counts, bursts
 * sparks, plays the sound and raises Hit. Aim runs first so that the ray uses this frame's
 * heading.
 */
#include "game/Playground/LaserTurret.h"

#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/core/Assert.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "game/Playground/PlaygroundCharacter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Playground
{
namespace
{
Engine::Color ToColor(const glm::vec4& v)
{
    return Engine::Color(v.r, v.g, v.b, v.a);
}

} // namespace

// Copies the authored fields only. The hit count, cooldown time, beam state, audio and Hit's
// subscribers start fresh in the copy, so a new authored field must be added here as well as in
// Reflect.
LaserTurret::LaserTurret(const LaserTurret& other)
    : Component(other), target(other.target), head(other.head), muzzle(other.muzzle), beam(other.beam),
      sparks(other.sparks), range(other.range), turnSpeed(other.turnSpeed), hitCooldown(other.hitCooldown),
      idleColor(other.idleColor), hitColor(other.hitColor), tracking(other.tracking)
{
}

void LaserTurret::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "target", target);
    Engine::Field(visitor, "head", head);
    Engine::Field(visitor, "muzzle", muzzle);
    Engine::Field(visitor, "beam", beam);
    Engine::Field(visitor, "sparks", sparks);
    Engine::Field(visitor, "range", range);
    Engine::Field(visitor, "turnSpeed", turnSpeed);
    Engine::Field(visitor, "hitCooldown", hitCooldown);
    Engine::Field(visitor, "idleColor", idleColor);
    Engine::Field(visitor, "hitColor", hitColor);
    Engine::Field(visitor, "tracking", tracking);
}

void LaserTurret::Inject(Engine::Injection& injection)
{
    injection.Optional(mAudio);
}

void LaserTurret::Awake()
{
    if (mAudio)
        mHitClip = mAudio->LoadClip("Audio/hit");
    Engine::LineRenderer* line = beam.Get();
    if (!VL_VERIFY(line != nullptr, "{} has no beam", Owner().Description()))
        return;
    // Update writes world positions into the two points, the beam's start and end.
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetColors(ToColor(idleColor), ToColor(idleColor));
}

void LaserTurret::Aim(float dt)
{
    Engine::GameObject* turning = head.Get();
    PlaygroundCharacter* character = target.Get();
    if (turning == nullptr || character == nullptr || !tracking)
        return;
    const glm::vec3 to = character->FocusPoint() - turning->GetTransform().Position();
    // Within 0.01 units horizontally there is no usable bearing, so the head keeps its yaw.
    if (to.x * to.x + to.z * to.z < 1e-4f)
        return;
    // Yaw is measured from +z toward +x: a character due +x gives 90 degrees.
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const float yaw = Engine::Math::Yaw(turning->GetTransform().Rotation());
    // The clamp limits the turn per frame: at 40 degrees per second and 0.02 s, a gap of 90
    // degrees turns the head by 0.8.
    const float step = std::clamp(Engine::Math::DeltaAngle(yaw, wanted), -turnSpeed * dt, turnSpeed * dt);
    turning->GetTransform().SetRotation(Engine::Math::AngleAxis(yaw + step, Engine::Math::cUp));
}

void LaserTurret::Update()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    Aim(dt);
    Engine::LineRenderer* line = beam.Get();
    Engine::PhysicsSystem* physics = Engine::PhysicsSystem::Of(GetWorld());
    // Checked after Aim, so a turret without a beam still turns but casts no ray and lands no
    // hits.
    if (line == nullptr || physics == nullptr)
        return;

    const Engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
    const glm::vec3 origin = from.Position();
    // Level with the ground: the beam sweeps at chest height.
    glm::vec3 direction = from.Forward();
    direction.y = 0.0f;
    direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec3(0.0f, 0.0f, 1.0f);

    Engine::QueryFilter filter;
    // A negative index means the project has no such layer; shifting by it would be undefined, so
    // the mask is left alone.
    const int ignore = Engine::LayerTable::Project().FindLayer("Ignore Raycast");
    if (ignore >= 0)
        filter.layerMask &= ~(1u << static_cast<unsigned>(ignore));
    filter.triggers = Engine::EQueryTriggers::Ignore;
    Engine::RaycastHit hit;
    const bool blocked = physics->GetPhysicsWorld().Raycast(origin, direction, range, hit, filter);
    mEnd = blocked ? hit.point : origin + direction * range;

    PlaygroundCharacter* character = target.Get();
    const bool onTarget = blocked && character != nullptr && character->Owns(hit);
    if (onTarget && !mOnTarget)
        OnLanded(hit.point);
    // Stored even when OnLanded drops the landing, so a beam that stays on the character doesn't
    // land again once the cooldown ends.
    mOnTarget = onTarget;

    const Engine::Color color = ToColor(onTarget ? hitColor : idleColor);
    line->SetPosition(0, origin);
    line->SetPosition(1, mEnd);
    line->SetColors(color, color);
}

void LaserTurret::OnLanded(const glm::vec3& point)
{
    const double now = GetWorld().GetTime().GameTime();
    // Landings at 1.0, 1.4 and 1.7 s with a 0.6 s cooldown count the first and third, as a dropped
    // one doesn't restart the wait. The very low initial time lets the first landing through.
    if (now - mLastHitTime < hitCooldown)
        return;
    mLastHitTime = now;
    ++mHits;
    if (Engine::ParticleSystem* burst = sparks.Get())
    {
        burst->GetTransform().SetPosition(point);
        burst->Play();
    }
    if (mAudio && mHitClip)
        mAudio->PlayOneShot(mHitClip);
    Hit.Invoke(point);
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::LaserTurret);
