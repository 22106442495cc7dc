/*
 * Ties the life cycle of a collider component to the PhysicsSystem of its world. Awake registers
 * it and obtains the world handle, OnEnable and OnDisable switch it, and OnDestroy removes it. mId
 * is null until registration, so the other methods test it first, and a setter called before Awake
 * merely stores a field.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

namespace
{
PhysicsSystem* SystemOf(const Component& component)
{
    return PhysicsSystem::Of(component.GetWorld());
}
} // namespace

void Collider::SetTrigger(bool isTrigger)
{
    mIsTrigger = isTrigger;
    GeometryChanged();
}

void Collider::SetCenter(const glm::vec3& center)
{
    mCenter = center;
    GeometryChanged();
}

void Collider::GeometryChanged()
{
    // With a null handle there is nothing to refresh: AddCollider will build the shape from the
    // fields as they are by then.
    if (PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this))
        system->RefreshColliderGeometry(*this);
}

Rigidbody* Collider::AttachedRigidbody() const
{
    PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this);
    if (system == nullptr)
        return nullptr;
    const PhysicsWorld& world = system->GetPhysicsWorld();
    // Asks the physics world which body holds the collider instead of searching the ancestors
    // again; the body's user value leads back to the component.
    const BodyId body = world.GetColliderBody(mId);
    return body.IsNull() ? nullptr : system->BodyFromUser(world.GetBodyUser(body));
}

Aabb Collider::Bounds() const
{
    PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this);
    if (system == nullptr)
    {
        // Without a world collider the box shrinks to a point at the object's position, centre
        // offset not included.
        const glm::vec3 p = GetTransform().Position();
        return {p, p};
    }
    return system->GetPhysicsWorld().GetColliderWorldBounds(mId);
}

Collider* Collider::FromId(const PhysicsSystem& system, ColliderId id)
{
    if (!system.GetPhysicsWorld().IsValid(id))
        return nullptr;
    return system.ColliderFromUser(system.GetPhysicsWorld().GetColliderUser(id));
}

void Collider::Reflect(FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Field(visitor, "isTrigger", mIsTrigger);
    Field(visitor, "center", mCenter);
}

void Collider::Awake()
{
    if (PhysicsSystem* system = SystemOf(*this))
        system->AddCollider(*this);
}

void Collider::OnEnable()
{
    if (PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this))
        system->SetColliderActive(*this, true);
}

void Collider::OnDisable()
{
    if (PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this))
        system->SetColliderActive(*this, false);
}

void Collider::OnDestroy()
{
    if (PhysicsSystem* system = mId->IsNull() ? nullptr : SystemOf(*this))
        system->RemoveCollider(*this);
}

} // namespace Engine
