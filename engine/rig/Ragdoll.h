#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RagdollSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{

class GameObject;
class PhysicsWorld;

// A physics ragdoll on a character's bones (see RigDefinition::Ragdoll):
// one body per limb, jointed, created in the World's PhysicsSystem when the
// component wakes. Animated (the default), the limbs are kinematic, follow
// the bones every physics step and collide with nothing; simulated, they
// are dynamic and the bones follow them (written after the animation stage,
// in LateUpdate). Switching either way keeps the pose where it is: on, the
// bodies start from the bones' current pose; off, the bones stay where the
// bodies left them until something (the animator's Rebind) moves them.
class Ragdoll final : public Component
{
    VL_COMPONENT(Ragdoll)
public:
    static constexpr ETick cTicks = ETick::FixedUpdate | ETick::LateUpdate;

    Ragdoll() = default;
    // `limbs[i]` is the bone that limb i of `settings` drives.
    Ragdoll(std::shared_ptr<const RagdollSettings> settings, std::vector<Ref<GameObject>> limbs);
    ~Ragdoll() override;

    bool IsSimulated() const { return mSimulated; }
    void SetSimulated(bool simulated);

    int LimbCount() const { return static_cast<int>(mLimbs.size()); }
    GameObject* Limb(int index) const { return mLimbs[static_cast<std::size_t>(index)].Get(); }
    BodyId LimbBody(int index) const;
    ColliderId LimbCollider(int index) const;
    const RagdollSettings* Settings() const { return mSettings.get(); }
    bool IsCreated() const { return !mRagdoll->IsNull(); }

    // Impulses in N·s, world space; only a simulated ragdoll moves.
    void AddImpulse(const glm::vec3& impulse);
    void AddLimbImpulse(int limb, const glm::vec3& impulse);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    PhysicsWorld* Physics() const;
    void GatherBonePoses();

    std::shared_ptr<const RagdollSettings> mSettings;
    std::vector<Ref<GameObject>> mLimbs;
    RuntimeOnly<RagdollId> mRagdoll;
    RuntimeOnly<bool> mSimulated;
    RuntimeOnly<std::vector<Pose>> mPoses;
};

} // namespace Engine
