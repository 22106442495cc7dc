// Bodies: velocities, forces and the per-body settings.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

#include <algorithm>

namespace Engine
{

using namespace PhysicsDetail;

// Reads and writes a body's velocities, forces, mass, damping, gravity, locks, sleep state and
// user value. A call first turns its handle into a BodyRecord through mImpl; if that gives null,
// getters answer with a zero, false or empty value and setters do nothing. Settings live in desc:
// setters write there first, then hand the change to Bullet where it matters, so their getters
// never ask Bullet. Velocities are instead read from the btRigidBody. Calls meant to set a body
// moving also wake it, because Bullet does not integrate sleeping bodies.
glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetVelocity");
    if (body == nullptr || body->desc.type == EBodyType::Static)
        return glm::vec3(0.0f);
    return ToGlm(body->rigid->getLinearVelocity());
}

// Kinematic bodies are refused along with static ones, although GetVelocity does answer for them.
// A zero velocity is stored without waking the body, so stopping a sleeper leaves it asleep; a
// non-zero one has to wake it, or the body would stay where it is.
void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity)
{
    BodyRecord* body = mImpl->Body(id, "SetVelocity");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    body->rigid->setLinearVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f)
        body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetAngularVelocity");
    if (body == nullptr || body->desc.type == EBodyType::Static)
        return glm::vec3(0.0f);
    return ToGlm(body->rigid->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity)
{
    BodyRecord* body = mImpl->Body(id, "SetAngularVelocity");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    body->rigid->setAngularVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f)
        body->rigid->activate(true);
}

// Force and Acceleration add to Bullet's force accumulator and act in the next step, while Impulse
// and VelocityChange alter the velocity at once. For a mass of 2 and a vector of length 6, Force
// accelerates by 3, Acceleration by 6 (a force of 12), Impulse changes the velocity by 3 and
// VelocityChange by 6.
void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, EForceMode mode)
{
    BodyRecord* body = mImpl->Body(id, "AddForce");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    btRigidBody& rigid = *body->rigid;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case EForceMode::Force:
        rigid.applyCentralForce(f);
        break;
    case EForceMode::Acceleration:
        rigid.applyCentralForce(f * body->desc.mass);
        break;
    case EForceMode::Impulse:
        rigid.applyCentralImpulse(f);
        break;
    case EForceMode::VelocityChange:
        // The applyCentral calls multiply by the linear factor themselves; writing the velocity
        // directly does not, so it is done here. Without it a push would move the body along a
        // locked axis.
        rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor());
        break;
    }
    rigid.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint,
                                      EForceMode mode)
{
    BodyRecord* body = mImpl->Body(id, "AddForceAtPosition");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    btRigidBody& rigid = *body->rigid;
    // Bullet wants the lever arm as an offset from the centre of mass in world axes, not a world
    // point. A zero offset gives a pure push without spin.
    const btVector3 relative = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case EForceMode::Force:
        rigid.applyForce(f, relative);
        break;
    case EForceMode::Acceleration:
        rigid.applyForce(f * body->desc.mass, relative);
        break;
    case EForceMode::Impulse:
        rigid.applyImpulse(f, relative);
        break;
    case EForceMode::VelocityChange:
        // Multiplying by the mass cancels it for the linear part, while the spin still depends on
        // the inertia. With mass 2 and f = (0, 3, 0) at offset (1, 0, 0) the impulse is (0, 6, 0):
        // the velocity gains 3 and the torque impulse is (0, 0, 6).
        rigid.applyImpulse(f * body->desc.mass, relative);
        break;
    }
    rigid.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, EForceMode mode)
{
    BodyRecord* body = mImpl->Body(id, "AddTorque");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    btRigidBody& rigid = *body->rigid;
    const btVector3 t = ToBt(torque);
    switch (mode)
    {
    case EForceMode::Force:
        rigid.applyTorque(t);
        break;
    case EForceMode::Impulse:
        rigid.applyTorqueImpulse(t);
        break;
    // applyTorque would bring in the inertia, so the velocity is changed directly and at once: a
    // value of 10 with lastDt at 0.02 adds 0.2 to the angular velocity.
    case EForceMode::Acceleration:
        // An angular acceleration held for one step, whatever the inertia.
        rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor() * mImpl->lastDt);
        break;
    case EForceMode::VelocityChange:
        rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
        break;
    }
    rigid.activate(true);
}

float PhysicsWorld::GetMass(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetMass");
    return body ? body->desc.mass : 0.0f;
}

// Zero is refused because Bullet reads a mass of 0 as an immovable body. Static and kinematic
// bodies just remember the value; a dynamic one is rebuilt in place, at the origin it has now.
void PhysicsWorld::SetMass(BodyId id, float mass)
{
    BodyRecord* body = mImpl->Body(id, "SetMass");
    if (body == nullptr ||
        !VL_VERIFY(mass > 0.0f, "PhysicsWorld::SetMass: the mass must be positive, got {}", mass))
        return;
    body->desc.mass = mass;
    if (body->desc.type == EBodyType::Dynamic)
        mImpl->RebuildBody(id.index, mImpl->BodyOrigin(*body));
}

float PhysicsWorld::GetDrag(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetDrag");
    return body ? body->desc.drag : 0.0f;
}

// A negative drag is clamped to 0 rather than refused. Linear and angular drag share ApplyDamping,
// as Bullet sets both damping values in one call.
void PhysicsWorld::SetDrag(BodyId id, float drag)
{
    BodyRecord* body = mImpl->Body(id, "SetDrag");
    if (body == nullptr)
        return;
    body->desc.drag = std::max(0.0f, drag);
    mImpl->ApplyDamping(*body);
}

float PhysicsWorld::GetAngularDrag(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetAngularDrag");
    return body ? body->desc.angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag)
{
    BodyRecord* body = mImpl->Body(id, "SetAngularDrag");
    if (body == nullptr)
        return;
    body->desc.angularDrag = std::max(0.0f, drag);
    mImpl->ApplyDamping(*body);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetUseGravity");
    return body ? body->desc.useGravity : false;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use)
{
    BodyRecord* body = mImpl->Body(id, "SetUseGravity");
    if (body == nullptr || body->desc.useGravity == use)
        return;
    body->desc.useGravity = use;
    mImpl->ApplyGravity(*body);
    // A body asleep when its gravity changes would otherwise hang or rest as before until
    // something touched it.
    if (body->desc.type == EBodyType::Dynamic)
        body->rigid->activate(true);
}

bool PhysicsWorld::GetDetectCollisions(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetDetectCollisions");
    return body ? body->desc.detectCollisions : false;
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect)
{
    BodyRecord* body = mImpl->Body(id, "SetDetectCollisions");
    if (body == nullptr || body->desc.detectCollisions == detect)
        return;
    body->desc.detectCollisions = detect;
    mImpl->ApplyBodyFlags(id.index);
    // Cached manifolds were made under the old setting, so they are dropped. When detection comes
    // back the body is also woken, since Bullet does not recompute the pairs of sleeping bodies.
    mImpl->InvalidateBodyContacts(*body);
    if (detect && body->desc.type == EBodyType::Dynamic)
        body->rigid->activate(true);
}

AxisLocks PhysicsWorld::GetFreezeRotation(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetFreezeRotation");
    return body ? body->desc.freezeRotation : AxisLocks{};
}

void PhysicsWorld::SetFreezeRotation(BodyId id, AxisLocks locks)
{
    BodyRecord* body = mImpl->Body(id, "SetFreezeRotation");
    if (body == nullptr)
        return;
    body->desc.freezeRotation = locks;
    mImpl->ApplyBodyFlags(id.index);
    if (locks.x || locks.y || locks.z)
    {
        // Read after ApplyBodyFlags, so that the factor reflects the new locks. A factor of 0 on a
        // locked axis removes the spin the body already had there; the other axes keep theirs.
        btVector3 w = body->rigid->getAngularVelocity() * body->rigid->getAngularFactor();
        body->rigid->setAngularVelocity(w);
    }
}

AxisLocks PhysicsWorld::GetFreezePosition(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetFreezePosition");
    return body ? body->desc.freezePosition : AxisLocks{};
}

void PhysicsWorld::SetFreezePosition(BodyId id, AxisLocks locks)
{
    BodyRecord* body = mImpl->Body(id, "SetFreezePosition");
    if (body == nullptr)
        return;
    body->desc.freezePosition = locks;
    mImpl->ApplyBodyFlags(id.index);
    // The factor stops new motion along a locked axis but not motion already under way, so the
    // present velocity is filtered once. With no locks the product changes nothing.
    body->rigid->setLinearVelocity(body->rigid->getLinearVelocity() * body->rigid->getLinearFactor());
}

// A body that Bullet merely wants to deactivate still counts as awake. Static and kinematic bodies
// are never reported as sleeping.
bool PhysicsWorld::IsSleeping(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "IsSleeping");
    return body && body->desc.type == EBodyType::Dynamic &&
           body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyId id)
{
    BodyRecord* body = mImpl->Body(id, "Sleep");
    if (body == nullptr || body->desc.type != EBodyType::Dynamic)
        return;
    // Velocities are cleared first, so that a later wake-up does not resume the old motion.
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    body->rigid->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id)
{
    BodyRecord* body = mImpl->Body(id, "WakeUp");
    if (body && body->desc.type == EBodyType::Dynamic)
        body->rigid->activate(true);
}

std::uint64_t PhysicsWorld::GetBodyUser(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetBodyUser");
    return body ? body->desc.user : 0;
}

void PhysicsWorld::SetBodyUser(BodyId id, std::uint64_t user)
{
    BodyRecord* body = mImpl->Body(id, "SetBodyUser");
    if (body)
        body->desc.user = user;
}

// Returns a fresh list of handles, so the caller may create or destroy colliders while walking it.
// Disabled colliders are listed too, as CreateCollider attaches them regardless.
std::vector<ColliderId> PhysicsWorld::GetBodyColliders(BodyId id) const
{
    std::vector<ColliderId> result;
    const BodyRecord* body = mImpl->Body(id, "GetBodyColliders");
    if (body)
        for (std::uint32_t ci : body->colliders)
            result.push_back(mImpl->ColliderHandle(ci));
    return result;
}

} // namespace Engine
