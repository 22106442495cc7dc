/*
 * Lends a ragdoll's world collider to a component on the limb's bone, holding the handle between
 * Attach and Detach without creating or destroying it.
 */
#include "engine/rig/RagdollLimb.h"

#include "engine/physics/Rigidbody.h"
#include "engine/rig/Ragdoll.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

void RagdollLimb::Attach(Ragdoll& ragdoll, int limb, ColliderId collider)
{
    *mRagdoll = ragdoll;
    mLimb = limb;
    AdoptHandle(collider);
}

void RagdollLimb::Detach()
{
    mRagdoll.Reset();
    mLimb = -1;
    AdoptHandle({});
}

ColliderGeometry RagdollLimb::Geometry() const
{
    const Ragdoll* ragdoll = mRagdoll->Get();
    const RagdollSettings* settings = ragdoll ? ragdoll->Settings() : nullptr;
    if (settings && mLimb >= 0 && mLimb < static_cast<int>(settings->bones.size()))
        return settings->bones[static_cast<std::size_t>(mLimb)].shape;
    // A detached limb has index -1 and ends here, with a sphere of no size.
    return ColliderGeometry::Sphere(0.0f);
}

// Limbs are tested first because they have no attached Rigidbody and would otherwise give null.
GameObject* RagdollLimb::BodyObjectOf(const Collider& collider)
{
    if (dynamic_cast<const RagdollLimb*>(&collider))
        return &collider.Owner();
    Rigidbody* body = collider.AttachedRigidbody();
    return body ? &body->Owner() : nullptr;
}

} // namespace Engine
