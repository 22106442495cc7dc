#include "game/Playground/PlaygroundCharacter.h"

#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "game/Playground/Shape.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Playground
{
namespace
{
// Below this the character fell off the world and starts again.
constexpr float cKillHeight = -20.0f;

Engine::PhysicsWorld* PhysicsOf(const Engine::Component& component)
{
    Engine::PhysicsSystem* system = Engine::PhysicsSystem::Of(component.GetWorld());
    return system ? &system->GetPhysicsWorld() : nullptr;
}
} // namespace

PlaygroundCharacter::PlaygroundCharacter(const PlaygroundCharacter& other)
    : Component(other), maxSpeed(other.maxSpeed), acceleration(other.acceleration),
      turnSpeed(other.turnSpeed), height(other.height), model(other.model)
{
}

void PlaygroundCharacter::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "maxSpeed", maxSpeed);
    Engine::Field(visitor, "acceleration", acceleration);
    Engine::Field(visitor, "turnSpeed", turnSpeed);
    Engine::Field(visitor, "height", height);
    Engine::Field(visitor, "model", model);
}

void PlaygroundCharacter::Awake()
{
    mBody = Owner().GetComponent<Engine::Rigidbody>();
    mCollider = Owner().GetComponent<Engine::Collider>();
    mSpawn = GetTransform().Position();
    Engine::Rigidbody* body = mBody.Get();
    if (!VL_VERIFY(body != nullptr, "{} needs a Rigidbody on the same object", Owner().Description()))
        return;
    body->SetFreezeRotation({true, true, true});
    Engine::RagdollSettings settings = Engine::RagdollSettings::Humanoid(height, body->Mass());
    settings.layer = Owner().Layer();
    mRagdollSettings = std::make_shared<const Engine::RagdollSettings>(std::move(settings));
}

void PlaygroundCharacter::SetMoveInput(const glm::vec3& direction)
{
    glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    mInput = length > 1.0f ? flat / length : flat;
}

float PlaygroundCharacter::Speed() const
{
    if (IsRagdoll() || !mBody)
        return 0.0f;
    const glm::vec3 v = mBody->Velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

glm::vec3 PlaygroundCharacter::FocusPoint() const
{
    if (IsRagdoll() && !mPoses.empty())
        return mPoses.front().position;
    return GetTransform().Position() + glm::vec3(0.0f, 0.55f * height, 0.0f);
}

void PlaygroundCharacter::FixedUpdate()
{
    Engine::Rigidbody* body = mBody.Get();
    if (IsRagdoll() || body == nullptr || !body->IsActiveAndEnabled())
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (body->Position().y < cKillHeight)
    {
        body->SetPosition(mSpawn);
        body->SetVelocity(glm::vec3(0.0f));
        return;
    }

    // Steer the ground velocity towards the asked one at a bounded rate;
    // gravity keeps the vertical part.
    const glm::vec3 velocity = body->Velocity();
    const glm::vec3 ground(velocity.x, 0.0f, velocity.z);
    const glm::vec3 wanted = mInput * maxSpeed;
    glm::vec3 change = wanted - ground;
    const float most = acceleration * dt;
    if (glm::length(change) > most)
        change = glm::normalize(change) * most;
    body->SetVelocity(glm::vec3(ground.x + change.x, velocity.y, ground.z + change.z));

    if (glm::length(mInput) > 0.05f)
    {
        // Left-handed, +z forward: yaw is measured from +z towards +x.
        const float wantedYaw = glm::degrees(std::atan2(mInput.x, mInput.z));
        const float yaw = Engine::Math::Yaw(body->Rotation());
        const float step =
            std::clamp(Engine::Math::DeltaAngle(yaw, wantedYaw), -turnSpeed * dt, turnSpeed * dt);
        body->MoveRotation(Engine::Math::AngleAxis(yaw + step, Engine::Math::cUp));
    }
}

void PlaygroundCharacter::LateUpdate()
{
    Engine::PhysicsWorld* physics = PhysicsOf(*this);
    if (!IsRagdoll() || physics == nullptr)
        return;
    physics->GetRagdollPoses(mRagdoll, mPoses);
    for (std::size_t i = 0; i < mLimbs.size() && i < mPoses.size(); ++i)
        if (Engine::GameObject* limb = mLimbs[i].Get())
            limb->GetTransform().SetPositionAndRotation(mPoses[i].position, mPoses[i].rotation);
}

void PlaygroundCharacter::SetRagdoll(bool ragdoll)
{
    if (ragdoll == IsRagdoll() || !mBody || !mRagdollSettings || PhysicsOf(*this) == nullptr)
        return;
    if (ragdoll)
        EnterRagdoll();
    else
        LeaveRagdoll();
    RagdollChanged.Invoke(ragdoll);
}

void PlaygroundCharacter::EnterRagdoll()
{
    Engine::PhysicsWorld& physics = *PhysicsOf(*this);
    Engine::Rigidbody& body = *mBody;
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 velocity = body.Velocity();
    mRagdoll = physics.CreateRagdoll(mRagdollSettings, {transform.Position(), transform.Rotation()});
    // The limbs carry on with the runner's momentum, and a little stumble.
    const glm::vec3 kick = velocity + glm::vec3(0.0f, 1.5f, 0.0f) - transform.Forward() * 0.5f;
    for (int bone = 0; bone < physics.GetRagdollBoneCount(mRagdoll); ++bone)
        physics.AddForce(physics.GetRagdollBody(mRagdoll, bone), kick, Engine::EForceMode::VelocityChange);
    body.SetEnabled(false);
    if (mCollider)
        mCollider->SetEnabled(false);
    if (model)
        model->SetActive(false);
    physics.GetRagdollPoses(mRagdoll, mPoses);
    BuildLimbs();
    LateUpdate();
}

void PlaygroundCharacter::LeaveRagdoll()
{
    Engine::PhysicsWorld& physics = *PhysicsOf(*this);
    physics.GetRagdollPoses(mRagdoll, mPoses);
    const Engine::Pose pelvis = mPoses.front();
    // Stand up on whatever is under the pelvis (not on the ragdoll itself).
    glm::vec3 feet = pelvis.position - glm::vec3(0.0f, 0.5f * height, 0.0f);
    Engine::RaycastHit hit;
    Engine::QueryFilter filter;
    filter.layerMask = ~(1u << static_cast<unsigned>(Owner().Layer()));
    filter.triggers = Engine::EQueryTriggers::Ignore;
    if (physics.Raycast(pelvis.position + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 4.0f,
                        hit, filter))
        feet = hit.point;
    const glm::vec3 facing = pelvis.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float yaw = glm::degrees(std::atan2(facing.x, facing.z));

    physics.DestroyRagdoll(mRagdoll);
    mRagdoll = {};
    mPoses.clear();
    if (Engine::GameObject* limbs = mLimbRoot.Get())
        GetWorld().Destroy(*limbs);
    mLimbRoot.Reset();
    mLimbs.clear();

    GetTransform().SetPositionAndRotation(feet, Engine::Math::AngleAxis(yaw, Engine::Math::cUp));
    if (mCollider)
        mCollider->SetEnabled(true);
    mBody->SetEnabled(true);
    mBody->SetVelocity(glm::vec3(0.0f));
    if (model)
        model->SetActive(true);
}

void PlaygroundCharacter::BuildLimbs()
{
    Engine::Color color(0.9f, 0.45f, 0.2f);
    if (model)
        if (auto* shape = model->GetComponentInChildren<Shape>(true))
            color = Engine::Color(shape->color.r, shape->color.g, shape->color.b, shape->color.a);
    Engine::World& world = GetWorld();
    Engine::GameObject& root = world.CreateObject(Owner().Name() + " (Ragdoll)");
    mLimbRoot = root.GetRef();
    for (const Engine::RagdollBone& bone : mRagdollSettings->bones)
    {
        Engine::GameObject& limb = world.CreateObject(bone.name, &root.GetTransform());
        Engine::GameObject& mesh = world.CreateObject("Mesh", &limb.GetTransform());
        const Engine::ColliderGeometry& g = bone.shape;
        mesh.GetTransform().SetLocalPosition(g.centre);
        switch (g.shape)
        {
        case Engine::EColliderShape::Box:
            Shape::Build(mesh, EShapeKind::Box, g.size, color, EShapeLook::Lit, 0.35f);
            break;
        case Engine::EColliderShape::Sphere:
            Shape::Build(mesh, EShapeKind::Sphere, glm::vec3(2.0f * g.radius), color, EShapeLook::Lit, 0.35f);
            break;
        case Engine::EColliderShape::Capsule:
            // Capsule meshes stand along +y; turn them onto the limb's axis.
            if (g.axis == Engine::EAxis::X)
                mesh.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            else if (g.axis == Engine::EAxis::Z)
                mesh.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            Shape::Build(mesh, EShapeKind::Capsule, glm::vec3(2.0f * g.radius, g.height, 2.0f * g.radius),
                         color, EShapeLook::Lit, 0.35f);
            break;
        }
        mLimbs.push_back(limb.GetRef());
    }
}

bool PlaygroundCharacter::Owns(const Engine::RaycastHit& hit) const
{
    if (hit.body.IsNull())
        return false;
    if (!IsRagdoll())
        return mBody && mBody->Body() == hit.body;
    const Engine::PhysicsWorld* physics = PhysicsOf(*this);
    if (physics == nullptr)
        return false;
    for (int bone = 0; bone < physics->GetRagdollBoneCount(mRagdoll); ++bone)
        if (physics->GetRagdollBody(mRagdoll, bone) == hit.body)
            return true;
    return false;
}

void PlaygroundCharacter::OnDestroy()
{
    if (Engine::PhysicsWorld* physics = PhysicsOf(*this); physics && IsRagdoll())
        physics->DestroyRagdoll(mRagdoll);
    mRagdoll = {};
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::PlaygroundCharacter);
