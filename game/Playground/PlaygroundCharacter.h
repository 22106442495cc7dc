#pragma once

#include "engine/core/Event.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
struct RagdollSettings;
} // namespace Engine

namespace Playground
{

// The playground's runner: a capsule body (Rigidbody with rotations frozen
// and a CapsuleCollider on the same object, feet at the object's origin)
// that runs at up to `maxSpeed` along the direction it is given and turns
// to face where it runs. It can fall as a ragdoll (a humanoid of its height
// and mass, limbs drawn as simple shapes) and stand up again where the
// pelvis came to rest.
class PlaygroundCharacter final : public Engine::Component
{
    VL_COMPONENT(PlaygroundCharacter)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::FixedUpdate | Engine::ETick::LateUpdate;
    static constexpr bool cDisallowMultiple = true;

    float maxSpeed = 5.0f;      // m/s
    float acceleration = 30.0f; // m/s², towards the asked velocity
    float turnSpeed = 720.0f;   // degrees per second
    float height = 1.8f;
    // The visible body, hidden while the ragdoll stands in for it.
    Engine::Ref<Engine::GameObject> model;

    PlaygroundCharacter() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;

    // World direction on the ground plane, length 0..1 (longer is cut to 1).
    void SetMoveInput(const glm::vec3& direction);
    glm::vec3 MoveInput() const { return mInput; }
    // Ground speed in m/s (what a run animation blends by).
    float Speed() const;
    // Where a camera should look: the pelvis while a ragdoll.
    glm::vec3 FocusPoint() const;

    bool IsRagdoll() const { return !mRagdoll.IsNull(); }
    void SetRagdoll(bool ragdoll);
    Engine::Event<bool> RagdollChanged;

    // True when a physics query result is this character's body or a limb
    // of its ragdoll.
    bool Owns(const Engine::RaycastHit& hit) const;

protected:
    PlaygroundCharacter(const PlaygroundCharacter& other);
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void EnterRagdoll();
    void LeaveRagdoll();
    void BuildLimbs();

    glm::vec3 mInput{0.0f};
    glm::vec3 mSpawn{0.0f};
    Engine::Ref<Engine::Rigidbody> mBody;
    Engine::Ref<Engine::Collider> mCollider;
    std::shared_ptr<const Engine::RagdollSettings> mRagdollSettings;
    Engine::RagdollId mRagdoll;
    Engine::Ref<Engine::GameObject> mLimbRoot;
    std::vector<Engine::Ref<Engine::GameObject>> mLimbs;
    std::vector<Engine::Pose> mPoses;
};

} // namespace Playground
