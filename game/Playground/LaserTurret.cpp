#include "game/Playground/LaserTurret.h"

#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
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

Engine::ParticleSettings SparkSettings()
{
    Engine::ParticleSettings sparks;
    sparks.duration = 0.2f;
    sparks.looping = false;
    sparks.playOnAwake = false;
    sparks.startLifetime = {0.25f, 0.5f};
    sparks.startSpeed = {2.5f, 6.0f};
    sparks.startSize = {0.05f, 0.12f};
    sparks.startColor = {Engine::Color(1.0f, 0.85f, 0.3f), Engine::Color(1.0f, 0.3f, 0.1f)};
    sparks.gravityModifier = 0.6f;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, 40, 1, 0.01f}};
    sparks.shape = Engine::EParticleShape::Sphere;
    sparks.shapeRadius = 0.05f;
    sparks.simulationSpace = Engine::EParticleSpace::World;
    sparks.renderMode = Engine::EParticleRenderMode::StretchedBillboard;
    sparks.velocityScale = 0.04f;
    sparks.maxParticles = 200;
    return sparks;
}
} // namespace

LaserTurret::LaserTurret(const LaserTurret& other)
    : Component(other), target(other.target), head(other.head), muzzle(other.muzzle), range(other.range),
      turnSpeed(other.turnSpeed), hitCooldown(other.hitCooldown), idleColor(other.idleColor),
      hitColor(other.hitColor), tracking(other.tracking)
{
}

void LaserTurret::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "target", target);
    Engine::Field(visitor, "head", head);
    Engine::Field(visitor, "muzzle", muzzle);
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
    injection.Optional(mPhysics);
}

void LaserTurret::Awake()
{
    if (mAudio)
        mHitClip = mAudio->LoadClip("Audio/hit");
    Engine::LineRenderer* beam = Owner().GetComponentInChildren<Engine::LineRenderer>(true);
    if (beam == nullptr)
    {
        Engine::GameObject& object = GetWorld().CreateObject("Beam", &GetTransform());
        beam = object.AddComponent<Engine::LineRenderer>();
        beam->startWidth = beam->endWidth = 0.06f;
    }
    beam->useWorldSpace = true;
    beam->SetPositionCount(2);
    beam->SetColors(ToColor(idleColor), ToColor(idleColor));
    mBeam = beam;

    Engine::GameObject& sparks = GetWorld().CreateObject("Sparks", &GetTransform());
    auto* particles = sparks.AddComponent<Engine::ParticleSystem>(SparkSettings());
    auto material = std::make_shared<Engine::Material>("Sparks", Engine::BuiltinShader::Particle);
    material->SetBlendMode(Engine::EBlendMode::Additive);
    material->SetCullMode(Engine::ECullMode::Off);
    particles->material = material;
    mSparks = particles;
}

void LaserTurret::Aim(float dt)
{
    Engine::GameObject* turning = head.Get();
    PlaygroundCharacter* character = target.Get();
    if (turning == nullptr || character == nullptr || !tracking)
        return;
    const glm::vec3 to = character->FocusPoint() - turning->GetTransform().Position();
    if (to.x * to.x + to.z * to.z < 1e-4f)
        return;
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const float yaw = Engine::Math::Yaw(turning->GetTransform().Rotation());
    const float step = std::clamp(Engine::Math::DeltaAngle(yaw, wanted), -turnSpeed * dt, turnSpeed * dt);
    turning->GetTransform().SetRotation(Engine::Math::AngleAxis(yaw + step, Engine::Math::cUp));
}

void LaserTurret::Update()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    Aim(dt);
    Engine::LineRenderer* beam = mBeam.Get();
    Engine::PhysicsSystem* physics = mPhysics.get();
    if (beam == nullptr || physics == nullptr)
        return;

    const Engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
    const glm::vec3 origin = from.Position();
    // Level with the ground: the beam sweeps at chest height.
    glm::vec3 direction = from.Forward();
    direction.y = 0.0f;
    direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec3(0.0f, 0.0f, 1.0f);

    Engine::QueryFilter filter;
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
    mOnTarget = onTarget;

    const Engine::Color color = ToColor(onTarget ? hitColor : idleColor);
    beam->SetPosition(0, origin);
    beam->SetPosition(1, mEnd);
    beam->SetColors(color, color);
}

void LaserTurret::OnLanded(const glm::vec3& point)
{
    const double now = GetWorld().GetTime().GameTime();
    if (now - mLastHitTime < hitCooldown)
        return;
    mLastHitTime = now;
    ++mHits;
    if (Engine::ParticleSystem* sparks = mSparks.Get())
    {
        sparks->GetTransform().SetPosition(point);
        sparks->Play();
    }
    if (mAudio && mHitClip)
        mAudio->PlayOneShot(mHitClip);
    Hit.Invoke(point);
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::LaserTurret);
