#pragma once

#include "engine/physics/ColliderDesc.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class PhysicsSystem;
class Rigidbody;

// A collider component: its shape rides on the nearest Rigidbody among the
// object and its ancestors (several colliders under one body compound into
// it), or is static without one. It follows the object's pose and lossy
// scale, its enabled state follows the component and the object's
// activation, and its layer is the object's layer.
class Collider : public Component
{
public:
    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool isTrigger);
    const glm::vec3& Center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);
    // The nearest Rigidbody the collider is attached to, or null (static).
    Rigidbody* AttachedRigidbody() const;
    // World bounds of the shape (empty at the object when disabled).
    Aabb Bounds() const;
    // The collider in the physics world (Id() is the scene-object handle).
    ColliderId ColliderHandle() const { return mId; }

    void Reflect(FieldVisitor& visitor) override;

    // The collider of a world handle (null when it is not a component's).
    static Collider* FromId(const PhysicsSystem& system, ColliderId id);

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other), mIsTrigger(other.mIsTrigger), mCenter(other.mCenter)
    {
    }

    virtual ColliderGeometry Geometry() const = 0;
    void GeometryChanged();
    // For colliders whose world collider something else made and owns (a
    // ragdoll's limbs): the component answers for that handle.
    // The physics system then leaves that collider alone (no pose, body,
    // layer or shape syncing).
    void AdoptHandle(ColliderId id)
    {
        mId = id;
        mAdopted = !id.IsNull();
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;

    bool mIsTrigger = false;
    glm::vec3 mCenter{0.0f};
    ColliderId mId;
    std::uint32_t mSyncedVersion = 0xffffffffu;
    int mSyncedLayer = -1;
    bool mAdopted = false;
};

} // namespace Engine
