/*
 * Carries poses between a character's bones and its physics bodies, in a direction set by
 * mSimulated. Awake creates the ragdoll and ties a RagdollLimb to each bone present, and Start
 * excludes the character's other colliders. From then on FixedUpdate sends bone poses to the
 * bodies while animated, and LateUpdate writes body poses to the bones while simulated. Both go
 * through mPoses, where entry i belongs to mLimbs[i] and to bone i of the settings. Without a
 * valid ragdoll the physics calls do nothing or return zero or an empty handle.
 */
#include "engine/rig/Ragdoll.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

Ragdoll::Ragdoll(std::shared_ptr<const RagdollSettings> settings, std::vector<Ref<GameObject>> limbs)
    : mSettings(std::move(settings)), mLimbs(std::move(limbs))
{
    // The two lists are paired by index, so a missing entry would leave a body without its bone.
    // Awake tests the same condition again and then creates nothing.
    VL_VERIFY(mSettings && mSettings->bones.size() == mLimbs.size(),
              "Ragdoll: every limb of the settings needs its bone");
}

Ragdoll::~Ragdoll() = default;

void Ragdoll::Reflect(FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Field(visitor, "limbs", mLimbs);
}

// Looked up on each call rather than cached, and null when the world has no PhysicsSystem, so
// callers test it before use.
PhysicsWorld* Ragdoll::Physics() const
{
    PhysicsSystem* system = PhysicsSystem::Of(GetWorld());
    return system ? &system->GetPhysicsWorld() : nullptr;
}

// Fills mPoses with world poses by limb index. A limb whose bone is gone keeps its previous entry,
// so the indices of the others do not shift.
void Ragdoll::GatherBonePoses()
{
    mPoses->resize(mLimbs.size());
    for (std::size_t i = 0; i < mLimbs.size(); ++i)
        if (GameObject* bone = mLimbs[i].Get())
            mPoses[i] = {bone->GetTransform().Position(), bone->GetTransform().Rotation()};
}

void Ragdoll::Awake()
{
    PhysicsWorld* physics = Physics();
    if (!mSettings || mSettings->bones.size() != mLimbs.size())
        return;
    if (!physics)
    {
        Log::WarningFrom("Ragdoll", "{} has no physics in its world; it stays animated",
                         Owner().Description());
        return;
    }
    // Validate returns a description of the problem, and an empty string means the settings can be
    // used.
    if (std::string problem = mSettings->Validate(); !VL_VERIFY(problem.empty(), "Ragdoll: {}", problem))
        return;
    // Created at the bones' current pose: limbs are placed in ragdoll space
    // relative to the character root, whose pose is that of the first limb's
    // rest offset removed.
    const Transform& root = GetTransform();
    const Pose pose{root.Position(), root.Rotation()};
    mRagdoll = physics->CreateRagdoll(mSettings, pose, 1.0f, EBodyType::Dynamic);
    // Matches mSimulated, which starts false: the limbs follow the animation until
    // SetSimulated(true).
    physics->SetRagdollSimulated(mRagdoll, false);
    GatherBonePoses();
    // Moves each body from the pose the settings gave it to where its bone is now, before any step
    // runs; the two differ once the character has left its rest pose.
    for (int i = 0; i < LimbCount(); ++i)
        physics->SetBodyPose(LimbBody(i), mPoses[static_cast<std::size_t>(i)]);
    // Must come after creation: LimbCollider returns an empty handle until mRagdoll is valid, and
    // the limbs would adopt that.
    AttachLimbs();
    SyncLayer();
}

void Ragdoll::AttachLimbs()
{
    // One empty reference per limb, so a limb without a bone leaves a null slot and LimbComponent
    // can still be indexed by limb number.
    mLimbColliders->assign(mLimbs.size(), {});
    for (int i = 0; i < LimbCount(); ++i)
    {
        GameObject* bone = Limb(i);
        if (!bone)
            continue;
        // A copy of a character brings the limb components of the original:
        // take those over rather than stacking new ones.
        RagdollLimb* limb = bone->GetComponent<RagdollLimb>();
        if (!limb)
            limb = bone->AddComponent<RagdollLimb>();
        const ColliderId collider = LimbCollider(i);
        limb->Attach(*this, i, collider);
        // Links the world collider back to its component. Physics() needs no test here, since
        // Awake, the only caller, returns earlier without it.
        Physics()->SetColliderUser(collider, PhysicsSystem::UserFor(*limb));
        mLimbColliders[static_cast<std::size_t>(i)] = limb;
    }
}

void Ragdoll::Start()
{
    // By now every collider of the character has woken: its capsule and the
    // limbs must never push each other apart.
    if (!IsCreated())
        return;
    for (Collider* collider : Owner().GetComponentsInChildren<Collider>(true))
        if (!dynamic_cast<RagdollLimb*>(collider) && !collider->ColliderHandle().IsNull())
            IgnoreCollisions(*collider, true);
}

// Applies to one collider against every limb, and passing false lets the pairs collide again. It
// does nothing when either side has no valid physics object.
void Ragdoll::IgnoreCollisions(Collider& other, bool ignore)
{
    PhysicsWorld* physics = Physics();
    if (!physics || !physics->IsValid(mRagdoll) || !physics->IsValid(other.ColliderHandle()))
        return;
    for (int i = 0; i < LimbCount(); ++i)
        physics->IgnoreCollision(LimbCollider(i), other.ColliderHandle(), ignore);
}

void Ragdoll::SyncLayer()
{
    PhysicsWorld* physics = Physics();
    // The cached layer keeps the per-step call cheap. It starts at -1, so for an object on layer 3
    // the first call writes all limbs, and later ones stop here until the layer changes.
    if (!physics || !physics->IsValid(mRagdoll) || mSyncedLayer == Owner().Layer())
        return;
    mSyncedLayer = Owner().Layer();
    for (int i = 0; i < LimbCount(); ++i)
        physics->SetColliderLayer(LimbCollider(i), mSyncedLayer);
}

// The first match in limb order wins. The settings name is tried too, so a limb is still found
// after its bone was renamed or destroyed.
int Ragdoll::FindLimb(std::string_view name) const
{
    for (int i = 0; i < LimbCount(); ++i)
    {
        const GameObject* bone = Limb(i);
        if ((bone && bone->Name() == name) ||
            (mSettings && mSettings->bones[static_cast<std::size_t>(i)].name == name))
            return i;
    }
    return -1;
}

// Takes any index, unlike Limb(), so the -1 of a failed FindLimb gives null.
RagdollLimb* Ragdoll::LimbComponent(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mLimbColliders->size()
               ? mLimbColliders[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

void Ragdoll::AddLimbImpulse(std::string_view limb, const glm::vec3& impulse)
{
    const int index = FindLimb(limb);
    if (VL_VERIFY(index >= 0, "Ragdoll of {}: no limb named \"{}\"", Owner().Name(), limb))
        AddLimbImpulse(index, impulse);
}

void Ragdoll::OnDestroy()
{
    // Limbs let go of their handles before the ragdoll is destroyed, so no component is left
    // holding a collider that no longer exists.
    for (const Ref<RagdollLimb>& limb : *mLimbColliders)
        if (RagdollLimb* component = limb.Get())
            component->Detach();
    mLimbColliders->clear();
    if (PhysicsWorld* physics = Physics(); physics && physics->IsValid(mRagdoll))
        physics->DestroyRagdoll(mRagdoll);
    mRagdoll.Reset();
}

// An empty handle stands for no ragdoll. The index is not checked here, so callers keep it below
// LimbCount().
BodyId Ragdoll::LimbBody(int index) const
{
    PhysicsWorld* physics = Physics();
    return physics && physics->IsValid(mRagdoll) ? physics->GetRagdollBody(mRagdoll, index) : BodyId{};
}

ColliderId Ragdoll::LimbCollider(int index) const
{
    PhysicsWorld* physics = Physics();
    return physics && physics->IsValid(mRagdoll) ? physics->GetRagdollCollider(mRagdoll, index)
                                                 : ColliderId{};
}

void Ragdoll::SetSimulated(bool simulated)
{
    // A repeated call must not reach the code below: it would set falling bodies back to the bone
    // poses.
    if (simulated == mSimulated)
        return;
    mSimulated = simulated;
    PhysicsWorld* physics = Physics();
    if (!physics || !physics->IsValid(mRagdoll))
        return;
    if (simulated)
    {
        // Start exactly where the animation left the bones: kinematic limbs
        // lag one step behind their targets.
        GatherBonePoses();
        for (int i = 0; i < LimbCount(); ++i)
            physics->SetBodyPose(LimbBody(i), mPoses[static_cast<std::size_t>(i)]);
    }
    // The switch comes last, so the bodies become dynamic already standing in the gathered pose.
    physics->SetRagdollSimulated(mRagdoll, simulated);
}

void Ragdoll::AddImpulse(const glm::vec3& impulse)
{
    if (PhysicsWorld* physics = Physics(); physics && physics->IsValid(mRagdoll))
        physics->AddRagdollImpulse(mRagdoll, impulse);
}

void Ragdoll::AddLimbImpulse(int limb, const glm::vec3& impulse)
{
    // Writes report a bad index, while the reads LimbMass and LimbVelocity quietly return zero.
    if (!VL_VERIFY(limb >= 0 && limb < LimbCount(), "Ragdoll: no limb {}", limb))
        return;
    // An impulse changes velocity by impulse / mass: 10 N·s on a 5 kg limb adds 2 m/s.
    if (PhysicsWorld* physics = Physics(); physics && physics->IsValid(mRagdoll))
        physics->AddForce(LimbBody(limb), impulse, EForceMode::Impulse);
}

float Ragdoll::LimbMass(int limb) const
{
    PhysicsWorld* physics = Physics();
    if (limb < 0 || limb >= LimbCount() || !physics || !physics->IsValid(mRagdoll))
        return 0.0f;
    return physics->GetMass(LimbBody(limb));
}

// Sums the limbs one by one; without a ragdoll each gives 0, and so does the total.
float Ragdoll::Mass() const
{
    float total = 0.0f;
    for (int i = 0; i < LimbCount(); ++i)
        total += LimbMass(i);
    return total;
}

glm::vec3 Ragdoll::LimbVelocity(int limb) const
{
    PhysicsWorld* physics = Physics();
    if (limb < 0 || limb >= LimbCount() || !physics || !physics->IsValid(mRagdoll))
        return glm::vec3(0.0f);
    return physics->GetVelocity(LimbBody(limb));
}

void Ragdoll::SetLimbVelocity(int limb, const glm::vec3& velocity)
{
    if (!VL_VERIFY(limb >= 0 && limb < LimbCount(), "Ragdoll: no limb {}", limb))
        return;
    if (PhysicsWorld* physics = Physics(); physics && physics->IsValid(mRagdoll))
        physics->SetVelocity(LimbBody(limb), velocity);
}

void Ragdoll::FixedUpdate()
{
    // Runs before the mSimulated test, so a layer change reaches the limbs in both modes.
    SyncLayer();
    if (mSimulated)
        return;
    PhysicsWorld* physics = Physics();
    if (!physics || !physics->IsValid(mRagdoll))
        return;
    GatherBonePoses();
    // Hands over targets for the step rather than placing the bodies at once, as SetBodyPose does.
    physics->MoveRagdoll(mRagdoll, *mPoses);
}

void Ragdoll::LateUpdate()
{
    if (!mSimulated)
        return;
    PhysicsWorld* physics = Physics();
    if (!physics || !physics->IsValid(mRagdoll))
        return;
    // Overwrites mPoses with body poses in world space. The order of the writes below matters: a
    // hand set to height 1 before its forearm drops by 1 would be carried down to 0.
    physics->GetRagdollPoses(mRagdoll, mPoses);
    // Parents first (limbs are in skeleton order), so a child's world pose
    // is not moved again by its parent's write.
    for (std::size_t i = 0; i < mLimbs.size() && i < mPoses->size(); ++i)
        if (GameObject* bone = mLimbs[i].Get())
            bone->GetTransform().SetPositionAndRotation(mPoses[i].position, mPoses[i].rotation);
}

} // namespace Engine
