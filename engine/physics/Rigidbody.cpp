/*
 * Forwards a component's physics settings, velocities, forces and poses to its simulated body, and
 * falls back to stored values while there is none. System() decides between the two: it gives null
 * as long as mId is null. Settings such as mass and drag are written to mDesc and then pushed to a
 * live body, while a velocity goes either to the body or to mDesc. OnEnable asks the PhysicsSystem
 * for a body, and OnDisable and OnDestroy hand it back.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

PhysicsSystem* Rigidbody::System() const
{
    // A null mId skips the world lookup, so callers need just one null test to take their no-body
    // path.
    return mId.IsNull() ? nullptr : PhysicsSystem::Of(GetWorld());
}

// Pushes one changed setting to the live body; with no body it does nothing, and the value the
// setter has already stored in mDesc is all that changes.
#define VL_BODY_SETTER(NAME, FIELD, CALL)                                                                    \
    if (PhysicsSystem* system = System())                                                                    \
        system->GetPhysicsWorld().CALL(mId, FIELD);

void Rigidbody::SetMass(float mass)
{
    mDesc.mass = mass;
    VL_BODY_SETTER(Mass, mass, SetMass)
}
void Rigidbody::SetDrag(float drag)
{
    mDesc.drag = drag;
    VL_BODY_SETTER(Drag, drag, SetDrag)
}
void Rigidbody::SetAngularDrag(float drag)
{
    mDesc.angularDrag = drag;
    VL_BODY_SETTER(AngularDrag, drag, SetAngularDrag)
}
void Rigidbody::SetUseGravity(bool use)
{
    mDesc.useGravity = use;
    VL_BODY_SETTER(UseGravity, use, SetUseGravity)
}
void Rigidbody::SetIsKinematic(bool kinematic)
{
    // False gives Dynamic whatever the type was before, so this setter can't produce a static
    // body.
    mDesc.type = kinematic ? EBodyType::Kinematic : EBodyType::Dynamic;
    // A real change of type makes the world rebuild the body at its current origin; the same type
    // again returns early there.
    VL_BODY_SETTER(Type, mDesc.type, SetBodyType)
}
void Rigidbody::SetDetectCollisions(bool detect)
{
    mDesc.detectCollisions = detect;
    VL_BODY_SETTER(DetectCollisions, detect, SetDetectCollisions)
}
void Rigidbody::SetFreezeRotation(AxisLocks locks)
{
    mDesc.freezeRotation = locks;
    VL_BODY_SETTER(FreezeRotation, locks, SetFreezeRotation)
}
void Rigidbody::SetFreezePosition(AxisLocks locks)
{
    mDesc.freezePosition = locks;
    VL_BODY_SETTER(FreezePosition, locks, SetFreezePosition)
}
#undef VL_BODY_SETTER

glm::vec3 Rigidbody::Velocity() const
{
    PhysicsSystem* system = System();
    // Once a body exists the simulation owns the velocity, and mDesc.velocity keeps the last value
    // set without one.
    return system ? system->GetPhysicsWorld().GetVelocity(mId) : mDesc.velocity;
}
void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().SetVelocity(mId, velocity);
    else
        mDesc.velocity = velocity;
}
glm::vec3 Rigidbody::AngularVelocity() const
{
    PhysicsSystem* system = System();
    return system ? system->GetPhysicsWorld().GetAngularVelocity(mId) : mDesc.angularVelocity;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& velocity)
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().SetAngularVelocity(mId, velocity);
    else
        mDesc.angularVelocity = velocity;
}
glm::vec3 Rigidbody::Position() const
{
    PhysicsSystem* system = System();
    // With a body this reads the physics pose, which can differ from the transform until the two
    // are synced.
    return system ? system->GetPhysicsWorld().GetBodyPose(mId).position : GetTransform().Position();
}
glm::quat Rigidbody::Rotation() const
{
    PhysicsSystem* system = System();
    return system ? system->GetPhysicsWorld().GetBodyPose(mId).rotation : GetTransform().Rotation();
}
void Rigidbody::AddForce(const glm::vec3& force, EForceMode mode)
{
    // A force without a body is dropped, not kept for later.
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().AddForce(mId, force, mode);
}
void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, EForceMode mode)
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().AddForceAtPosition(mId, force, point, mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, EForceMode mode)
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().AddTorque(mId, torque, mode);
}
void Rigidbody::MovePosition(const glm::vec3& position)
{
    // The target is queued and applied when the world prepares its next step, so Position()
    // doesn't change right after this call for a movable body.
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().MovePosition(mId, position);
}
void Rigidbody::MoveRotation(const glm::quat& rotation)
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().MoveRotation(mId, rotation);
}
void Rigidbody::SetPosition(const glm::vec3& position)
{
    GetTransform().SetPosition(position);
    if (PhysicsSystem* system = System())
    {
        // Keeps the body's rotation and velocity, and cancels a queued MovePosition or
        // MoveRotation.
        system->GetPhysicsWorld().SetBodyPosition(mId, position);
        // Read after the transform write, so the stored version belongs to the pose the body was
        // just given.
        mSyncedVersion = GetTransform().WorldVersion();
    }
}
void Rigidbody::SetRotation(const glm::quat& rotation)
{
    GetTransform().SetRotation(rotation);
    if (PhysicsSystem* system = System())
    {
        system->GetPhysicsWorld().SetBodyRotation(mId, rotation);
        mSyncedVersion = GetTransform().WorldVersion();
    }
}
bool Rigidbody::IsSleeping() const
{
    PhysicsSystem* system = System();
    return system && system->GetPhysicsWorld().IsSleeping(mId);
}
void Rigidbody::Sleep()
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().Sleep(mId);
}
void Rigidbody::WakeUp()
{
    if (PhysicsSystem* system = System())
        system->GetPhysicsWorld().WakeUp(mId);
}

void Rigidbody::Reflect(FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Field(visitor, "mass", mDesc.mass);
    Field(visitor, "drag", mDesc.drag);
    Field(visitor, "angularDrag", mDesc.angularDrag);
    Field(visitor, "useGravity", mDesc.useGravity);
    // The visitor sees the type as a bool, so it works on a local copy that is turned back into
    // the enum afterwards, in case the visitor changed it.
    bool kinematic = mDesc.type == EBodyType::Kinematic;
    Field(visitor, "isKinematic", kinematic);
    mDesc.type = kinematic ? EBodyType::Kinematic : EBodyType::Dynamic;
    Field(visitor, "detectCollisions", mDesc.detectCollisions);
    Field(visitor, "freezeRotationX", mDesc.freezeRotation.x);
    Field(visitor, "freezeRotationY", mDesc.freezeRotation.y);
    Field(visitor, "freezeRotationZ", mDesc.freezeRotation.z);
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable()
{
    // Asks for the system directly because System() returns null until there is a body; the mId
    // test prevents a second body for the same component.
    if (PhysicsSystem* system = PhysicsSystem::Of(GetWorld()); system && mId.IsNull())
        system->AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (PhysicsSystem* system = System())
        system->RemoveBody(*this);
}

void Rigidbody::OnDestroy()
{
    // Does nothing when mId is already null.
    if (PhysicsSystem* system = System())
        system->RemoveBody(*this);
}

} // namespace Engine
