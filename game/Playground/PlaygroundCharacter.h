#pragma once

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/rig/RigBuilder.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
class Ragdoll;
class Rigidbody;
} // namespace Engine

namespace Playground
{

// The playground's runner: a capsule body (Rigidbody with rotations frozen
// and a CapsuleCollider on the same object, feet at the object's origin)
// that runs at up to `maxSpeed` along the direction it is given and turns
// to face where it runs. It looks like the CharacterVisual beside it (the
// rig and skin the scene names) and an Animator on the same object animates it: its
// "speed" parameter is the ground speed over `runCycleSpeed`, so the run
// starts above a walk and its stride rate follows the speed. It can fall as
// the rig's own ragdoll and stand up again where the pelvis came to rest.
// The run clip's footfalls ("OnStep") are counted (nothing plays on them).
class PlaygroundCharacter final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(PlaygroundCharacter)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::FixedUpdate;
    static constexpr bool cDisallowMultiple = true;

    float maxSpeed = 5.0f;      // m/s
    float acceleration = 30.0f; // m/s², towards the asked velocity
    float turnSpeed = 720.0f;   // degrees per second
    float height = 1.8f;
    // Ground speed (m/s) at which the run clip plays at its authored rate.
    float runCycleSpeed = 5.5f;

    PlaygroundCharacter() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;

    // World direction on the ground plane, length 0..1 (longer is cut to 1).
    void SetMoveInput(const glm::vec3& direction);
    glm::vec3 MoveInput() const { return mInput; }
    // Ground speed in m/s (what a run animation blends by).
    float Speed() const;
    // Where a camera should look: the pelvis while a ragdoll.
    glm::vec3 FocusPoint() const;

    bool IsRagdoll() const;
    // Refused (false) without a rig's ragdoll in a physics world.
    bool SetRagdoll(bool ragdoll);
    Engine::Event<bool> RagdollChanged;

    // True when a physics query result is this character's body or a limb
    // of its ragdoll.
    bool Owns(const Engine::RaycastHit& hit) const;

    // What the rig built (empty without a rig) and the parts on it.
    const Engine::RigInstance& Parts() const { return mParts; }
    Engine::Animator* GetAnimator() const;
    Engine::Ragdoll* GetRagdoll() const;
    int StepCount() const { return mSteps; }

    void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) override;

protected:
    PlaygroundCharacter(const PlaygroundCharacter& other);
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void BuildRig();
    void EnterRagdoll();
    void LeaveRagdoll();
    Engine::GameObject* Pelvis() const;

    glm::vec3 mInput{0.0f};
    glm::vec3 mSpawn{0.0f};
    Engine::Ref<Engine::Rigidbody> mBody;
    Engine::Ref<Engine::Collider> mCollider;
    Engine::RigInstance mParts;
    Engine::Ref<Engine::Ragdoll> mRagdoll;
    int mPelvisLimb = 0;
    int mSteps = 0;
};

} // namespace Playground
