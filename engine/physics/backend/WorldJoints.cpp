// Joints (cone-twist, hinge, fixed) and ragdolls built from RagdollSettings.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine::PhysicsDetail
{

namespace
{

// The joint frame in the world: Bullet's cone-twist joint twists about the
// frame's x axis and its hinge turns about the frame's z axis.
Pose JointFrame(const JointDesc& desc)
{
    // The axis must not be zero, or normalizing divides by zero; CreateJoint checks this first.
    glm::vec3 axis = glm::normalize(desc.axis);
    // Keeps only the part of the normal perpendicular to the axis: axis (1,0,0) with normal
    // (1,2,0) gives (0,2,0), which is normalized to (0,1,0) below.
    glm::vec3 normal = desc.normal - axis * glm::dot(desc.normal, axis);
    // A zero normal, or one parallel to the axis, leaves nothing to normalize, so a world axis
    // replaces it: Y normally, X when the joint axis is itself close to Y. For axis (0,1,0) the
    // result is (1,0,0).
    if (glm::length(normal) < 1e-4f)
        normal = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The replacement is usually not perpendicular to the axis, so the projection runs again.
    normal = glm::normalize(normal - axis * glm::dot(normal, axis));
    const glm::vec3 third = glm::cross(axis, normal);
    glm::mat3 basis;
    // The glm::mat3 arguments are columns, the frame's x, y and z. A hinge puts the axis in z, the
    // other types put it in x. Both orders are right-handed, which quat_cast needs to yield a
    // proper rotation.
    if (desc.type == EJointType::Hinge)
        basis = glm::mat3(normal, glm::cross(axis, normal), axis);
    else
        basis = glm::mat3(axis, normal, third);
    return Pose{desc.anchor, glm::normalize(glm::quat_cast(basis))};
}

// Hands Bullet the joint frames relative to its own body frames. The record keeps them relative to
// the body origins, so comOffset is taken out first: with no rotation, an offset of (0,1,0) and a
// frame at (0,3,0) give (0,2,0).
void ApplyFrames(JointRecord& joint, const BodyRecord& a, const BodyRecord& b)
{
    const btTransform frameA = ToBt(a.comOffset.Inverse() * joint.frameA);
    const btTransform frameB = ToBt(b.comOffset.Inverse() * joint.frameB);
    btTypedConstraint& c = *joint.constraint;
    // The casts are unchecked, so they must match the constraint class CreateJoint builds for each
    // type. btFixedConstraint derives from btGeneric6DofSpring2Constraint, hence the last case.
    switch (joint.desc.type)
    {
    case EJointType::ConeTwist:
        static_cast<btConeTwistConstraint&>(c).setFrames(frameA, frameB);
        break;
    case EJointType::Hinge:
        static_cast<btHingeConstraint&>(c).setFrames(frameA, frameB);
        break;
    case EJointType::Fixed:
        static_cast<btGeneric6DofSpring2Constraint&>(c).setFrames(frameA, frameB);
        break;
    }
}

} // namespace

// Recomputes the Bullet frames of the body's joints from the current comOffset of both ends. The
// stored origin-relative frames are only read, so repeated calls do not drift.
void WorldImpl::RefreshJointFrames(std::uint32_t bodyIndex)
{
    const BodyRecord& body = bodies.At(bodyIndex);
    for (std::uint32_t ji : body.joints)
    {
        JointRecord& joint = joints.At(ji);
        const BodyRecord* a = bodies.Get(joint.desc.bodyA);
        const BodyRecord* b = bodies.Get(joint.desc.bodyB);
        if (a && b && joint.constraint)
            ApplyFrames(joint, *a, *b);
    }
}

// Does nothing for a dead handle; DestroyJoint reports that misuse before calling here.
void WorldImpl::DestroyJointRecord(JointId id)
{
    JointRecord* joint = joints.Get(id);
    if (joint == nullptr)
        return;
    // Bullet holds only a raw pointer, so the constraint must leave the world before Destroy
    // releases the record that owns it.
    bt->world->removeConstraint(joint->constraint.get());
    for (BodyId bodyId : {joint->desc.bodyA, joint->desc.bodyB})
    {
        if (BodyRecord* body = bodies.Get(bodyId))
        {
            // The body lists bare slot indices, and RefreshJointFrames looks them up without a
            // handle check, so a leftover index could reach the wrong record.
            std::erase(body->joints, id.index);
            // A sleeping body would otherwise stay where the joint held it.
            if (body->desc.type == EBodyType::Dynamic)
                body->rigid->activate(true);
        }
    }
    joints.Destroy(id);
}

} // namespace Engine::PhysicsDetail

namespace Engine
{

using namespace PhysicsDetail;

// Joins two bodies as they stand now: anchor, axis and normal are in world space, and the current
// relative pose becomes the joint's rest pose. Returns an empty handle when a body is gone, both
// ends are the same body or the axis is near zero.
JointId PhysicsWorld::CreateJoint(const JointDesc& desc)
{
    WorldImpl& w = *mImpl;
    BodyRecord* a = w.Body(desc.bodyA, "CreateJoint");
    BodyRecord* b = w.Body(desc.bodyB, "CreateJoint");
    if (a == nullptr || b == nullptr)
        return {};
    if (!VL_VERIFY(desc.bodyA != desc.bodyB,
                   "PhysicsWorld::CreateJoint: a joint needs two different bodies") ||
        !VL_VERIFY(glm::length(desc.axis) > 1e-6f, "PhysicsWorld::CreateJoint: the axis must not be zero"))
        return {};
    JointRecord record;
    record.desc = desc;
    const Pose frame = JointFrame(desc);
    // Both frames describe the same world frame, so the joint starts without error. With unrotated
    // origins at (0,1,0) and (0,2,0) and an anchor at (0,1.5,0), they sit at (0,0.5,0) and
    // (0,-0.5,0).
    record.frameA = w.BodyOrigin(*a).Inverse() * frame;
    record.frameB = w.BodyOrigin(*b).Inverse() * frame;
    const btTransform frameA = ToBt(a->comOffset.Inverse() * record.frameA);
    const btTransform frameB = ToBt(b->comOffset.Inverse() * record.frameB);
    btRigidBody& ra = *a->rigid;
    btRigidBody& rb = *b->rigid;
    switch (desc.type)
    {
    case EJointType::ConeTwist:
    {
        auto joint = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
        // The limits are given in degrees and Bullet wants radians. Each one is symmetric: a twist
        // of 30 allows -30 to 30.
        joint->setLimit(glm::radians(desc.swing1), glm::radians(desc.swing2), glm::radians(desc.twist));
        record.constraint = std::move(joint);
        break;
    }
    case EJointType::Hinge:
    {
        auto joint = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB);
        // Bullet treats a lower angle above the upper one as no limit.
        joint->setLimit(glm::radians(desc.lowerAngle), glm::radians(desc.upperAngle));
        record.constraint = std::move(joint);
        break;
    }
    case EJointType::Fixed:
        record.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
        break;
    }
    // Taken before the record is moved into the pool; the move hands over ownership but the
    // constraint keeps its address.
    btTypedConstraint* constraint = record.constraint.get();
    const JointId id = w.joints.Create<JointTag>(std::move(record));
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    w.bt->world->addConstraint(constraint, !desc.collideConnected);
    w.bodies.At(desc.bodyA.index).joints.push_back(id.index);
    w.bodies.At(desc.bodyB.index).joints.push_back(id.index);
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id)
{
    if (VL_VERIFY(mImpl->joints.IsLive(id), "PhysicsWorld::DestroyJoint: the joint is gone"))
        mImpl->DestroyJointRecord(id);
}

bool PhysicsWorld::IsValid(JointId id) const
{
    return mImpl->joints.IsLive(id);
}

// Builds one body and one collider per bone, then joins each bone to its parent. The record's
// lists are all indexed by bone.
RagdollId PhysicsWorld::CreateRagdoll(std::shared_ptr<const RagdollSettings> settings, const Pose& pose,
                                      float scale, EBodyType type, std::uint64_t user)
{
    if (!VL_VERIFY(settings != nullptr, "PhysicsWorld::CreateRagdoll: no settings"))
        return {};
    const std::string problem = settings->Validate();
    if (!VL_VERIFY(problem.empty(), "PhysicsWorld::CreateRagdoll: {}", problem) ||
        !VL_VERIFY(scale > 0.0f, "PhysicsWorld::CreateRagdoll: the scale must be positive"))
        return {};
    RagdollRecord record;
    record.settings = settings;
    const bool simulated = type == EBodyType::Dynamic;
    // Mass follows volume: at scale 2 a bone of 3 weighs 24.
    const float massScale = scale * scale * scale;
    std::vector<Pose> world;
    for (const RagdollBone& bone : settings->bones)
    {
        // Bone poses are relative to the ragdoll, not to the parent bone, so no chain is walked.
        // Only the position takes the scale.
        const Pose local{bone.pose.position * scale, glm::normalize(bone.pose.rotation)};
        const Pose bonePose = pose * local;
        world.push_back(bonePose);
        BodyDesc body;
        body.type = type;
        body.pose = bonePose;
        body.mass = bone.mass * massScale;
        body.drag = settings->drag;
        body.angularDrag = settings->angularDrag;
        // Only a dynamic ragdoll detects collisions; SetRagdollSimulated keeps the same rule.
        body.detectCollisions = simulated;
        body.user = user;
        const BodyId bodyId = CreateBody(body);
        ColliderDesc collider;
        collider.geometry = bone.shape;
        collider.body = bodyId;
        collider.scale = glm::vec3(scale);
        collider.layer = settings->layer;
        collider.friction = settings->friction;
        collider.user = user;
        record.bodies.push_back(bodyId);
        record.colliders.push_back(CreateCollider(collider));
    }
    // A second pass, so that a parent's body exists whatever the order of the bones.
    for (std::size_t i = 0; i < settings->bones.size(); ++i)
    {
        const RagdollBone& bone = settings->bones[i];
        if (bone.parent < 0)
        {
            // A bone without a parent gets an empty handle, which keeps the joint list aligned
            // with the bones.
            record.joints.push_back({});
            continue;
        }
        JointDesc joint;
        joint.type = bone.jointType;
        joint.bodyA = record.bodies[static_cast<std::size_t>(bone.parent)];
        joint.bodyB = record.bodies[i];
        // The joint sits at the child bone's origin, and its axes turn from bone space into world
        // space as CreateJoint expects.
        joint.anchor = world[i].position;
        joint.axis = world[i].rotation * bone.jointAxis;
        joint.normal = world[i].rotation * bone.jointNormal;
        joint.swing1 = bone.swing1;
        joint.swing2 = bone.swing2;
        joint.twist = bone.twist;
        joint.lowerAngle = bone.lowerAngle;
        joint.upperAngle = bone.upperAngle;
        record.joints.push_back(CreateJoint(joint));
    }
    return mImpl->ragdolls.Create<RagdollTag>(std::move(record));
}

void PhysicsWorld::DestroyRagdoll(RagdollId id)
{
    RagdollRecord* record = mImpl->ragdolls.Get(id);
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::DestroyRagdoll: the ragdoll is gone"))
        return;
    // Works on a copy, so the handle lists do not depend on the pool record while the parts are
    // destroyed.
    const RagdollRecord copy = *record;
    // Joints go first, while their bodies still exist. The validity checks skip parts destroyed
    // individually and the empty joint handles of root bones.
    for (JointId joint : copy.joints)
        if (IsValid(joint))
            DestroyJoint(joint);
    for (ColliderId collider : copy.colliders)
        if (IsValid(collider))
            DestroyCollider(collider);
    for (BodyId body : copy.bodies)
        if (IsValid(body))
            DestroyBody(body);
    mImpl->ragdolls.Destroy(id);
}

bool PhysicsWorld::IsValid(RagdollId id) const
{
    return mImpl->ragdolls.IsLive(id);
}

int PhysicsWorld::GetRagdollBoneCount(RagdollId id) const
{
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    return VL_VERIFY(record != nullptr, "PhysicsWorld::GetRagdollBoneCount: the ragdoll is gone")
               ? static_cast<int>(record->bodies.size())
               : 0;
}

namespace
{
// Shared lookup behind the three per-bone getters; the member pointer picks the list. A dead
// ragdoll or a bone outside 0 to size - 1 is reported and yields an empty handle.
template <class T>
T BoneItem(const RagdollRecord* record, const std::vector<T> RagdollRecord::*items, int bone,
           const char* operation)
{
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::{}: the ragdoll is gone", operation))
        return {};
    const auto& list = record->*items;
    if (!VL_VERIFY(bone >= 0 && static_cast<std::size_t>(bone) < list.size(), "PhysicsWorld::{}: no bone {}",
                   operation, bone))
        return {};
    return list[static_cast<std::size_t>(bone)];
}
} // namespace

BodyId PhysicsWorld::GetRagdollBody(RagdollId id, int bone) const
{
    return BoneItem(mImpl->ragdolls.Get(id), &RagdollRecord::bodies, bone, "GetRagdollBody");
}

ColliderId PhysicsWorld::GetRagdollCollider(RagdollId id, int bone) const
{
    return BoneItem(mImpl->ragdolls.Get(id), &RagdollRecord::colliders, bone, "GetRagdollCollider");
}

// A bone without a parent yields an empty handle here, without a report.
JointId PhysicsWorld::GetRagdollJoint(RagdollId id, int bone) const
{
    return BoneItem(mImpl->ragdolls.Get(id), &RagdollRecord::joints, bone, "GetRagdollJoint");
}

const RagdollSettings& PhysicsWorld::GetRagdollSettings(RagdollId id) const
{
    // Static, so the returned reference stays valid even when the ragdoll is gone.
    static const RagdollSettings cNoSettings{};
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    return VL_VERIFY(record != nullptr, "PhysicsWorld::GetRagdollSettings: the ragdoll is gone")
               ? *record->settings
               : cNoSettings;
}

// Switches the surviving bodies between dynamic and kinematic; the joints stay in place.
void PhysicsWorld::SetRagdollSimulated(RagdollId id, bool simulated)
{
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::SetRagdollSimulated: the ragdoll is gone"))
        return;
    const std::vector<BodyId> bodies = record->bodies;
    for (BodyId body : bodies)
    {
        if (!IsValid(body))
            continue;
        SetBodyType(body, simulated ? EBodyType::Dynamic : EBodyType::Kinematic);
        SetDetectCollisions(body, simulated);
    }
}

// Each surviving body receives the full impulse, not a share: 5 on ten bones adds 50 in total.
void PhysicsWorld::AddRagdollImpulse(RagdollId id, const glm::vec3& impulse)
{
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::AddRagdollImpulse: the ragdoll is gone"))
        return;
    for (BodyId body : record->bodies)
        if (IsValid(body))
            AddForce(body, impulse, EForceMode::Impulse);
}

void PhysicsWorld::MoveRagdoll(RagdollId id, std::span<const Pose> bonePoses)
{
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    // The poses are matched to bones by index, so the count must include bones whose bodies were
    // destroyed; those are skipped below.
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::MoveRagdoll: the ragdoll is gone") ||
        !VL_VERIFY(bonePoses.size() == record->bodies.size(),
                   "PhysicsWorld::MoveRagdoll: {} poses for {} bones", bonePoses.size(),
                   record->bodies.size()))
        return;
    for (std::size_t i = 0; i < bonePoses.size(); ++i)
    {
        if (!IsValid(record->bodies[i]))
            continue;
        MovePosition(record->bodies[i], bonePoses[i].position);
        MoveRotation(record->bodies[i], bonePoses[i].rotation);
    }
}

// Replaces the contents of bonePoses, leaving it empty if the ragdoll is gone. A destroyed body
// contributes a default Pose so that later bones keep their index.
void PhysicsWorld::GetRagdollPoses(RagdollId id, std::vector<Pose>& bonePoses) const
{
    bonePoses.clear();
    const RagdollRecord* record = mImpl->ragdolls.Get(id);
    if (!VL_VERIFY(record != nullptr, "PhysicsWorld::GetRagdollPoses: the ragdoll is gone"))
        return;
    for (BodyId body : record->bodies)
        bonePoses.push_back(IsValid(body) ? GetBodyPose(body) : Pose{});
}

} // namespace Engine
