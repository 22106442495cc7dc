#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RagdollSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{

class Collider;
class GameObject;
class PhysicsWorld;
class RagdollLimb;

// A physics ragdoll on a character's bones (see RigDefinition::Ragdoll):
// one body per limb, jointed, created in the World's PhysicsSystem when the
// component wakes. Animated (the default), the limbs are kinematic, follow
// the bones every physics step and collide with nothing; simulated, they
// are dynamic and the bones follow them (written after the animation stage,
// in LateUpdate). Switching either way keeps the pose where it is: on, the
// bodies start from the bones' current pose; off, the bones stay where the
// bodies left them until something (the animator's Rebind) moves them.
//
// Each limb's collider answers as a RagdollLimb component on its bone (in
// component queries and contact events, RagdollLimb::BodyObjectOf leads
// from it to the character); the limbs are on the layer of the ragdoll's
// object, following its changes at every physics step; and they never
// collide with the other colliders of the character (its capsule).
class Ragdoll final : public Component
{
    VL_COMPONENT(Ragdoll)
public:
    static constexpr ETick cTicks = ETick::FixedUpdate | ETick::LateUpdate;

    Ragdoll() = default;
    // `limbs[i]` is the bone that limb i of `settings` drives.
    Ragdoll(std::shared_ptr<const RagdollSettings> settings, std::vector<Ref<GameObject>> limbs);
    ~Ragdoll() override;

    // The limbs' bones, so a copy of the character drives its own bones.
    void Reflect(FieldVisitor& visitor) override;

    bool IsSimulated() const { return mSimulated; }
    void SetSimulated(bool simulated);

    int LimbCount() const { return static_cast<int>(mLimbs.size()); }
    GameObject* Limb(int index) const { return mLimbs[static_cast<std::size_t>(index)].Get(); }
    BodyId LimbBody(int index) const;
    ColliderId LimbCollider(int index) const;
    const RagdollSettings* Settings() const { return mSettings.get(); }
    bool IsCreated() const { return !mRagdoll->IsNull(); }

    // The limb whose bone (or settings bone) has this name; -1 when none.
    int FindLimb(std::string_view name) const;
    // The component that answers for a limb's collider (null before waking).
    RagdollLimb* LimbComponent(int index) const;

    // Impulses in N·s, world space; only a simulated ragdoll moves.
    void AddImpulse(const glm::vec3& impulse);
    void AddLimbImpulse(int limb, const glm::vec3& impulse);
    // A limb by name; an unknown name is reported and ignored.
    void AddLimbImpulse(std::string_view limb, const glm::vec3& impulse);

    // A limb's mass (kg) and linear velocity (m/s, world); 0 before waking.
    float LimbMass(int limb) const;
    float Mass() const;
    glm::vec3 LimbVelocity(int limb) const;
    // Only a simulated ragdoll takes it.
    void SetLimbVelocity(int limb, const glm::vec3& velocity);

    // Ignoring (or not) between `other` and every limb.
    void IgnoreCollisions(Collider& other, bool ignore = true);
    // Puts the limbs on the layer of the ragdoll's object now (the physics
    // step does it anyway).
    void SyncLayer();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    PhysicsWorld* Physics() const;
    void GatherBonePoses();
    void AttachLimbs();

    std::shared_ptr<const RagdollSettings> mSettings;
    std::vector<Ref<GameObject>> mLimbs;
    RuntimeOnly<RagdollId> mRagdoll;
    RuntimeOnly<bool> mSimulated;
    RuntimeOnly<std::vector<Pose>> mPoses;
    // Found or added on the bones when the ragdoll wakes; a copy finds its
    // own on its own bones.
    RuntimeOnly<std::vector<Ref<RagdollLimb>>> mLimbColliders;
    RuntimeOnly<int, -1> mSyncedLayer;
};

} // namespace Engine
