/*
 * Drives a physics runner from a stored input direction and swaps it between one upright body and
 * a limp, simulated rig. SetMoveInput only stores the direction; FixedUpdate turns it into
 * velocity and yaw, and Update passes the resulting ground speed to the animator. Awake fills the
 * component handles these methods test before use, so a missing rig or body makes them return
 * early or fall back. SetRagdoll guards both transitions, and whether the runner is down is asked
 * of the ragdoll itself, so no separate flag can drift from it.
 */
#include "game/Playground/PlaygroundCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Playground
{
namespace
{
// Below this the character fell off the world and starts again.
constexpr float cKillHeight = -20.0f;

// Null when the world has no physics system. SetRagdoll refuses in that case, which is why
// LeaveRagdoll dereferences the result untested.
Engine::PhysicsWorld* PhysicsOf(const Engine::Component& component)
{
    Engine::PhysicsSystem* system = Engine::PhysicsSystem::Of(component.GetWorld());
    return system ? &system->GetPhysicsWorld() : nullptr;
}

// Hashed once at start-up, so Update passes a number each frame instead of hashing the string
// again.
const int cSpeedParameter = Engine::Animator::StringToHash("speed");
} // namespace

// Takes over the tunable settings only. Input, spawn point, handles, step count and event
// subscribers start at their defaults, and Awake gives the copy handles to its own components.
PlaygroundCharacter::PlaygroundCharacter(const PlaygroundCharacter& other)
    : Component(other), maxSpeed(other.maxSpeed), acceleration(other.acceleration),
      turnSpeed(other.turnSpeed), height(other.height), runCycleSpeed(other.runCycleSpeed)
{
}

void PlaygroundCharacter::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "maxSpeed", maxSpeed);
    Engine::Field(visitor, "acceleration", acceleration);
    Engine::Field(visitor, "turnSpeed", turnSpeed);
    Engine::Field(visitor, "height", height);
    Engine::Field(visitor, "runCycleSpeed", runCycleSpeed);
}

void PlaygroundCharacter::Awake()
{
    mBody = Owner().GetComponent<Engine::Rigidbody>();
    mCollider = Owner().GetComponent<Engine::Collider>();
    mSpawn = GetTransform().Position();
    Engine::Rigidbody* body = mBody.Get();
    if (!VL_VERIFY(body != nullptr, "{} needs a Rigidbody on the same object", Owner().Description()))
        return;
    // Contacts must not tip the capsule over; turning is left to FixedUpdate, which sets the yaw
    // itself.
    body->SetFreezeRotation({true, true, true});
    BuildRig();
}

void PlaygroundCharacter::BuildRig()
{
    auto* visual = Owner().GetComponent<Engine::CharacterVisual>();
    if (visual == nullptr || !visual->Build())
    {
        Engine::Log::WarningFrom("PlaygroundCharacter",
                                 "{} has no character visual: nothing to see, no ragdoll",
                                 Owner().Description());
        return;
    }
    mParts = visual->Parts();
    mRagdoll = visual->GetRagdoll();
    if (const Engine::Ragdoll* limbs = mRagdoll.Get())
    {
        // The bone's index is later used directly as a limb index by Pelvis(). A rig without this
        // bone gives a negative index, and limb 0 stands in.
        const int hips = limbs->Settings()->FindBone("Hips");
        mPelvisLimb = hips >= 0 ? hips : 0;
    }
}

Engine::Animator* PlaygroundCharacter::GetAnimator() const
{
    return Owner().GetComponent<Engine::Animator>();
}

Engine::Ragdoll* PlaygroundCharacter::GetRagdoll() const
{
    return mRagdoll.Get();
}

Engine::GameObject* PlaygroundCharacter::Pelvis() const
{
    const Engine::Ragdoll* ragdoll = mRagdoll.Get();
    return ragdoll && mPelvisLimb < ragdoll->LimbCount() ? ragdoll->Limb(mPelvisLimb) : nullptr;
}

void PlaygroundCharacter::SetMoveInput(const glm::vec3& direction)
{
    glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    // Only input longer than 1 is scaled, so a half-pushed stick still means half speed: (0.3, 0,
    // 0.4) has length 0.5 and stays, while (3, 0, 4) becomes (0.6, 0, 0.8). The same test keeps a
    // zero vector away from the division.
    mInput = length > 1.0f ? flat / length : flat;
}

float PlaygroundCharacter::Speed() const
{
    if (IsRagdoll() || !mBody)
        return 0.0f;
    const glm::vec3 v = mBody->Velocity();
    // The vertical part is left out, so falling does not count as running.
    return std::sqrt(v.x * v.x + v.z * v.z);
}

bool PlaygroundCharacter::IsRagdoll() const
{
    const Engine::Ragdoll* ragdoll = mRagdoll.Get();
    return ragdoll != nullptr && ragdoll->IsSimulated();
}

glm::vec3 PlaygroundCharacter::FocusPoint() const
{
    if (IsRagdoll())
        if (const Engine::GameObject* pelvis = Pelvis())
            return pelvis->GetTransform().Position();
    // Also the fallback when the ragdoll has no pelvis limb. With a height of 1.8 the point lies
    // 0.99 above the feet.
    return GetTransform().Position() + glm::vec3(0.0f, 0.55f * height, 0.0f);
}

void PlaygroundCharacter::Update()
{
    // Before the animation stage: the clip blends by this frame's speed.
    Engine::Animator* animator = GetAnimator();
    if (animator != nullptr && animator->IsActiveAndEnabled() && runCycleSpeed > 0.0f)
        animator->SetFloat(cSpeedParameter, Speed() / runCycleSpeed);
}

void PlaygroundCharacter::FixedUpdate()
{
    Engine::Rigidbody* body = mBody.Get();
    if (IsRagdoll() || body == nullptr || !body->IsActiveAndEnabled())
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (body->Position().y < cKillHeight)
    {
        // The early return skips steering for this step, so the runner reappears at rest; its yaw
        // is kept.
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
    // The limit applies to speeding up and braking alike. At 30 m/s² and a step of 0.02 s it is
    // 0.6 m/s, so reaching 5 m/s from rest takes nine steps.
    const float most = acceleration * dt;
    if (glm::length(change) > most)
        change = glm::normalize(change) * most;
    body->SetVelocity(glm::vec3(ground.x + change.x, velocity.y, ground.z + change.z));

    // Nearly zero input has no meaningful direction, so the runner keeps its last facing while it
    // stops.
    if (glm::length(mInput) > 0.05f)
    {
        // Left-handed, +z forward: yaw is measured from +z towards +x.
        const float wantedYaw = glm::degrees(std::atan2(mInput.x, mInput.z));
        const float yaw = Engine::Math::Yaw(body->Rotation());
        // At 720 degrees per second and a step of 0.02 s the yaw moves by at most 14.4 degrees.
        // turnSpeed must not be negative, since std::clamp needs its lower bound below or equal to
        // the upper one.
        const float step =
            std::clamp(Engine::Math::DeltaAngle(yaw, wantedYaw), -turnSpeed * dt, turnSpeed * dt);
        body->MoveRotation(Engine::Math::AngleAxis(yaw + step, Engine::Math::cUp));
    }
}

bool PlaygroundCharacter::SetRagdoll(bool ragdoll)
{
    // Asking for the current state succeeds without raising the event. That includes asking a
    // character without a rig to stand, as IsRagdoll is false there.
    if (ragdoll == IsRagdoll())
        return true;
    Engine::Ragdoll* limbs = mRagdoll.Get();
    // EnterRagdoll and LeaveRagdoll dereference the body, the ragdoll and the physics world on the
    // strength of these tests. The collider and the animator are optional and tested there.
    if (!mBody || limbs == nullptr || !limbs->IsCreated() || PhysicsOf(*this) == nullptr)
        return false;
    if (ragdoll)
        EnterRagdoll();
    else
        LeaveRagdoll();
    // Raised after the switch, so a listener finds the body and limbs already exchanged.
    RagdollChanged.Invoke(ragdoll);
    return true;
}

void PlaygroundCharacter::EnterRagdoll()
{
    Engine::Ragdoll& ragdoll = *mRagdoll;
    Engine::Rigidbody& body = *mBody;
    // The animator would pull the bones back every frame.
    if (Engine::Animator* animator = GetAnimator())
        animator->SetEnabled(false);
    // The capsule goes out before the limbs come in, as the two overlap and would push each other
    // apart.
    body.SetEnabled(false);
    if (mCollider)
        mCollider->SetEnabled(false);
    // Each limb carries on with the motion the animated stride gave it (the
    // runner's speed included), so the body goes down at once like a
    // stumble: adding the body's velocity again, or a lift, would double the
    // slide and hold the runner up.
    ragdoll.SetSimulated(true);
}

// The order matters: the pelvis pose is read while it still shows where the body came to rest,
// then the limbs stop, the object moves, and only then do the capsule and animator return.
void PlaygroundCharacter::LeaveRagdoll()
{
    Engine::PhysicsWorld& physics = *PhysicsOf(*this);
    Engine::Ragdoll& ragdoll = *mRagdoll;
    const Engine::Transform& hips = Pelvis()->GetTransform();
    const glm::vec3 pelvis = hips.Position();
    // Stand up on whatever is under the pelvis (not on the ragdoll itself).
    glm::vec3 feet = pelvis - glm::vec3(0.0f, 0.5f * height, 0.0f);
    Engine::RaycastHit hit;
    Engine::QueryFilter filter;
    // Clears just the bit of the owner's layer, so anything else on that layer is passed over as
    // ground too.
    filter.layerMask = ~(1u << static_cast<unsigned>(Owner().Layer()));
    filter.triggers = Engine::EQueryTriggers::Ignore;
    // Starting 0.5 above the pelvis still finds a floor the pelvis is pressed against, and the ray
    // ends 3.5 below it. On a miss the feet stay half the height under the pelvis.
    if (physics.Raycast(pelvis + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 4.0f, hit,
                        filter))
        feet = hit.point;
    // Face where the body lay: the pelvis's forward, or along the spine when
    // it lies on its back or front.
    glm::vec3 facing = hips.Forward();
    // The limit is a squared length, so forward counts as too steep beyond about 72 degrees from
    // level. Up is perpendicular to it and then lies nearly flat.
    if (facing.x * facing.x + facing.z * facing.z < 0.1f)
        facing = hips.Up();
    const float yaw = facing.x * facing.x + facing.z * facing.z > 1e-6f
                          ? glm::degrees(std::atan2(facing.x, facing.z))
                          : Engine::Math::Yaw(GetTransform().Rotation());

    ragdoll.SetSimulated(false);
    // Moved while collider and body are still off, so neither comes back at the spot where the
    // fall began.
    GetTransform().SetPositionAndRotation(feet, Engine::Math::AngleAxis(yaw, Engine::Math::cUp));
    if (mCollider)
        mCollider->SetEnabled(true);
    mBody->SetEnabled(true);
    mBody->SetVelocity(glm::vec3(0.0f));
    // The bones are where the bodies left them: back to the animated pose.
    if (Engine::Animator* animator = GetAnimator())
    {
        animator->SetEnabled(true);
        animator->Rebind();
    }
}

void PlaygroundCharacter::OnAnimationEvent(std::string_view function, std::string_view, bool)
{
    if (function == "OnStep")
        ++mSteps;
}

bool PlaygroundCharacter::Owns(const Engine::RaycastHit& hit) const
{
    // Tested first, so a hit without a body cannot match a handle of ours that is null as well.
    if (hit.body.IsNull())
        return false;
    if (mBody && mBody->Body() == hit.body)
        return true;
    if (const Engine::Ragdoll* ragdoll = mRagdoll.Get())
        for (int limb = 0; limb < ragdoll->LimbCount(); ++limb)
            if (ragdoll->LimbBody(limb) == hit.body)
                return true;
    return false;
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::PlaygroundCharacter);
