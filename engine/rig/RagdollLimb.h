#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"

namespace Engine
{

class GameObject;
class Ragdoll;

// The collider of one ragdoll limb as a component on its bone, so the limb
// answers in component-level queries (ray, sweep, overlap), in trigger and
// collision events, and to IgnoreCollision like any collider. Put there by
// the Ragdoll when it wakes; the world collider stays the ragdoll's (its
// shape, pose and layer follow the ragdoll, not this component's fields),
// and the limb has no Rigidbody of its own (AttachedRigidbody() is null:
// its body is the ragdoll's, Ragdoll::LimbBody).
class RagdollLimb final : public Collider
{
    VL_COMPONENT(RagdollLimb)
public:
    RagdollLimb() = default;

    Ragdoll* GetRagdoll() const { return mRagdoll->Get(); }
    int LimbIndex() const { return mLimb; }

    // Called by the ragdoll; an empty handle detaches the limb.
    void Attach(Ragdoll& ragdoll, int limb, ColliderId collider);
    void Detach();

    // The object a collider moves with, for looking up what it belongs to:
    // a limb's bone, else the object of its attached Rigidbody (null for a
    // static collider). A character found above it owns the collider
    // whether the hit was on its capsule or on a limb.
    static GameObject* BodyObjectOf(const Collider& collider);

protected:
    ColliderGeometry Geometry() const override;
    // The ragdoll creates, enables and removes the world collider.
    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}

private:
    // A copy is a limb of nothing until its own ragdoll wakes.
    RuntimeOnly<Ref<Ragdoll>> mRagdoll;
    RuntimeOnly<int, -1> mLimb;
};

} // namespace Engine
