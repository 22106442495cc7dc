// Bodies: creation, the rebuild that turns a body's colliders into one
// Bullet shape, placement, moves, velocities and forces.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Engine::PhysicsDetail
{

namespace
{

// Serves as the weight by which RebuildBody shares a body's mass among several solid colliders, so
// just the ratios between volumes matter.
float ShapeVolume(const ColliderRecord& c)
{
    btVector3 centre;
    btScalar radius;
    const btCollisionShape& shape = *c.shape;
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Half extents double on each axis, hence 2 * 2 * 2 = 8: half extents of 0.5 give a volume
        // of 1.
        return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.18879f * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const float r = capsule.getRadius();
        // A cylinder between the two cap centres plus two half spheres. Radius 0.5 and half height
        // 0.5 give about 0.785 + 0.524 = 1.309.
        return 3.14159265f * r * r * (2.0f * capsule.getHalfHeight()) + 4.18879f * r * r * r;
    }
    default:
        // Other shapes are weighed by their bounding sphere, which is larger than the shape
        // itself.
        shape.getBoundingSphere(centre, radius);
        return 4.18879f * radius * radius * radius;
    }
}

// Bullet's damping d acts as v *= (1 - d)^dt; the common engines' drag as
// v *= 1 / (1 + drag * dt) per step.
float DragToDamping(float drag, float dt)
{
    // Also keeps a zero dt out of the division below.
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    // Solves (1 - d)^dt = perStep for d. Drag 1 at dt 0.02 gives perStep 0.9804 and d of about
    // 0.63; Bullet's 0.37^0.02 then leads back to 0.98 per step.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// The radius of a sphere that fits inside the shape: what Bullet's swept
// integration casts, so a sweep stops at most this deep inside a wall.
float InnerRadius(const btCollisionShape& shape)
{
    switch (shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE:
        return static_cast<const btCapsuleShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE:
    {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // The thinnest side limits the sphere: half extents 1, 2 and 0.1 give 0.1.
        return std::min({h.x(), h.y(), h.z()});
    }
    default:
    {
        btVector3 centre;
        btScalar radius;
        shape.getBoundingSphere(centre, radius);
        return radius * 0.5f;
    }
    }
}

btVector3 LockFactor(const AxisLocks& locks)
{
    // Bullet multiplies impulses by this factor, so 0 stops a locked axis from picking up speed. A
    // lock on x alone gives (0, 1, 1).
    return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

} // namespace

Pose WorldImpl::BodyOrigin(const BodyRecord& body) const
{
    if (body.desc.type == EBodyType::Static)
        return body.desc.pose;
    // Bullet's transform is origin * comOffset, so the inverse leads back to the origin. With an
    // unrotated offset of (0, 1, 0), a Bullet position of (0, 3, 0) means an origin of (0, 2, 0).
    return ToPose(body.rigid->getWorldTransform()) * body.comOffset.Inverse();
}

void WorldImpl::ApplyDamping(BodyRecord& body)
{
    // The conversion depends on the step length, so the damping holds for lastDt and has to be
    // applied again when that changes.
    body.rigid->setDamping(DragToDamping(body.desc.drag, lastDt),
                           DragToDamping(body.desc.angularDrag, lastDt));
}

void WorldImpl::ApplyGravity(BodyRecord& body)
{
    const bool on = body.desc.useGravity && body.desc.type == EBodyType::Dynamic;
    body.rigid->setGravity(on ? ToBt(settings.gravity) : btVector3(0, 0, 0));
}

// Pushes the settings that need no new shape or mass. RebuildBody ends with it, and FinishMoves
// calls it to put back the collision sweep values that PrepareMoves changed for one step.
void WorldImpl::ApplyBodyFlags(std::uint32_t bodyIndex)
{
    BodyRecord& body = bodies.At(bodyIndex);
    const bool movable = body.desc.type != EBodyType::Static;
    const bool dynamic = body.desc.type == EBodyType::Dynamic;
    // A body still on its own empty shape has no solid collider.
    const bool noShape = body.rigid->getCollisionShape() == body.emptyShape.get();
    int flags = (movable ? cObjMovable : 0) | (dynamic ? cObjDynamic : 0) |
                (body.desc.detectCollisions ? cObjDetect : 0) | (noShape ? cObjNoShape : 0);
    body.rigid->setUserIndex3(flags);
    body.rigid->setLinearFactor(LockFactor(body.desc.freezePosition));
    body.rigid->setAngularFactor(LockFactor(body.desc.freezeRotation));
    ApplyGravity(body);
    ApplyDamping(body);
    body.rigid->setSleepingThresholds(body.desc.sleepLinearSpeed, body.desc.sleepAngularSpeed);
    if (body.desc.continuousCollision && !noShape)
    {
        // Bullet sweeps a body when its motion in one step exceeds the threshold. With radius 0.5
        // and dt 0.02 that starts above a speed of 25; slower bodies skip the cost.
        const float radius = InnerRadius(*body.rigid->getCollisionShape());
        body.rigid->setCcdMotionThreshold(radius);
        body.rigid->setCcdSweptSphereRadius(radius);
    }
    else
    {
        // A threshold of 0 turns Bullet's sweep off.
        body.rigid->setCcdMotionThreshold(0);
    }
    // The colliders' own objects carry flags too, refreshed here so that they follow a change in
    // the body's settings.
    for (std::uint32_t ci : body.colliders)
    {
        ColliderRecord& c = colliders.At(ci);
        c.object->setUserIndex3(ObjectFlagsFor(c));
    }
}

void WorldImpl::RemoveBodyFromWorld(BodyRecord& body)
{
    if (body.inWorld)
    {
        bt->world->removeRigidBody(body.rigid.get());
        body.inWorld = false;
    }
    for (std::uint32_t ci : body.colliders)
        RemoveStandalone(colliders.At(ci));
}

// Rebuilds what Bullet sees of a body from its colliders: one solid
// collider is the body's shape directly (Bullet's body frame then sits on
// the shape, the cheap case); several form a compound around their centre
// of mass. Triggers, and every collider of a static body, are objects of
// their own that follow the body. The origin pose and velocities survive.
void WorldImpl::RebuildBody(std::uint32_t bodyIndex, const Pose& origin)
{
    BodyRecord& body = bodies.At(bodyIndex);
    btRigidBody& rigid = *body.rigid;
    // Read before anything is changed. A dynamic body gets both velocities back below; the other
    // types end up with zero.
    const btVector3 velocity = rigid.getLinearVelocity();
    const btVector3 angularVelocity = rigid.getAngularVelocity();
    const bool wasKinematic = rigid.isKinematicObject();
    // The body leaves the Bullet world while its shape, mass and flags change, and goes back in
    // once they agree.
    RemoveBodyFromWorld(body);
    body.attached.clear();

    const bool movable = body.desc.type != EBodyType::Static;
    const bool dynamic = body.desc.type == EBodyType::Dynamic;
    std::vector<std::uint32_t> solids;
    for (std::uint32_t ci : body.colliders)
    {
        ColliderRecord& c = colliders.At(ci);
        c.inBodyShape = false;
        c.childIndex = -1;
        // The geometry's centre is scaled and then placed by the collider's pose. An unrotated
        // collider at (1, 0, 0) with centre (0, 0.5, 0) and scale 2 gets its shape at (1, 1, 0).
        c.shapeFrame = c.desc.pose * Pose{c.desc.geometry.centre * c.desc.scale, {1, 0, 0, 0}};
        if (movable && c.desc.enabled && !c.desc.isTrigger)
            solids.push_back(ci);
    }

    // These defaults stay when there is no solid collider, which includes every static body.
    btCollisionShape* shape = body.emptyShape.get();
    body.comOffset = Pose{};
    rigid.setUserIndex(-1);
    if (solids.size() == 1)
    {
        ColliderRecord& c = colliders.At(solids[0]);
        c.inBodyShape = true;
        shape = c.shape.get();
        body.comOffset = c.shapeFrame;
        // The user index names the collider when exactly one forms the shape. It stays -1 for a
        // compound, whose parts are told apart by childIndex.
        rigid.setUserIndex(static_cast<int>(solids[0]));
        // The rigid body may still point at this old compound, so nothing may use its shape until
        // setCollisionShape below.
        body.compound.reset();
    }
    else if (solids.size() > 1)
    {
        float totalVolume = 0.0f;
        glm::vec3 weighted(0.0f);
        for (std::uint32_t ci : solids)
        {
            const ColliderRecord& c = colliders.At(ci);
            const float v = ShapeVolume(c);
            totalVolume += v;
            weighted += c.shapeFrame.position * v;
        }
        // Average of the shape centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give
        // x = 3. The offset has no rotation here, unlike with a single collider.
        body.comOffset.position = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        body.compound->setUserIndex(-1);
        const Pose toCom = body.comOffset.Inverse();
        int child = 0;
        for (std::uint32_t ci : solids)
        {
            ColliderRecord& c = colliders.At(ci);
            // Children sit relative to the centre of mass, because Bullet turns a body about its
            // shape's origin. In the example above they land at x = -3 and x = 1.
            body.compound->addChildShape(ToBt(toCom * c.shapeFrame), c.shape.get());
            c.inBodyShape = true;
            c.childIndex = child++;
        }
        shape = body.compound.get();
    }
    rigid.setCollisionShape(shape);

    btVector3 inertia(0, 0, 0);
    if (dynamic)
    {
        const float mass = body.desc.mass;
        if (solids.size() == 1)
        {
            shape->calculateLocalInertia(mass, inertia);
        }
        else if (solids.size() > 1)
        {
            // Sum the children's tensors about the centre of mass (parallel
            // axes) and keep the diagonal.
            float totalVolume = 0.0f;
            for (std::uint32_t ci : solids)
                totalVolume += ShapeVolume(colliders.At(ci));
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            const Pose toCom = body.comOffset.Inverse();
            for (std::uint32_t ci : solids)
            {
                const ColliderRecord& c = colliders.At(ci);
                // Mass is shared by volume: a mass of 8 over volumes 1 and 3 makes 2 and 6.
                const float m = totalVolume > 0.0f ? mass * ShapeVolume(c) / totalVolume : 0.0f;
                btVector3 local;
                c.shape->calculateLocalInertia(m, local);
                const Pose frame = toCom * c.shapeFrame;
                const btMatrix3x3 r(ToBt(frame.rotation));
                // calculateLocalInertia gives a diagonal in the child's own axes; R * diagonal *
                // R^T turns it into the body's axes.
                btMatrix3x3 tensor = r.scaled(local) * r.transpose();
                const btVector3 d = ToBt(frame.position);
                const float d2 = d.length2();
                // Adds m * (|d|^2 * I - d * d^T). A mass of 2 at d = (-3, 0, 0) adds nothing about
                // x and 18 about y and z.
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        tensor[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
                for (int i = 0; i < 3; ++i)
                    sum[i] += tensor[i];
            }
            inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
        }
        else
        {
            // Bullet reads a zero inertia as no rotation at all, so a body without a shape gets a
            // small one and still reacts to torque. Mass 5 gives 0.5 per axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                              btCollisionObject::CF_STATIC_OBJECT));
    }
    else
    {
        // A zero mass makes setMassProps turn on CF_STATIC_OBJECT, so the flags have to be set
        // after it; otherwise a kinematic body would carry both kinds.
        rigid.setMassProps(0, inertia);
        const int kind =
            movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                               btCollisionObject::CF_STATIC_OBJECT)) |
                                kind);
    }
    rigid.updateInertiaTensor();
    // Without this flag addRigidBody would replace the body's gravity with the world's and undo
    // what ApplyGravity set.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!solids.empty())
    {
        // A rigid body has one friction and one restitution, so with several solid colliders the
        // first in the list supplies them here.
        const ColliderRecord& first = colliders.At(solids[0]);
        rigid.setFriction(first.desc.friction);
        rigid.setRestitution(first.desc.restitution);
    }

    // The counterpart of BodyOrigin. Both transforms get the same value, so the rebuild itself
    // doesn't count as motion.
    const btTransform t = ToBt(origin * body.comOffset);
    rigid.setWorldTransform(t);
    rigid.setInterpolationWorldTransform(t);
    if (dynamic)
    {
        rigid.setLinearVelocity(velocity);
        rigid.setAngularVelocity(angularVelocity);
    }
    else
    {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
    // BodyOrigin reads a static body's pose from here and not from Bullet.
    if (!movable)
        body.desc.pose = origin;

    // Has to follow setCollisionShape, since the no-shape flag and the sweep radius are read from
    // the current shape.
    ApplyBodyFlags(bodyIndex);
    // A kinematic body must not fall asleep. Bullet's plain setActivationState refuses to leave
    // DISABLE_DEACTIVATION, so a body that turns dynamic has to be forced back to ACTIVE_TAG to be
    // able to sleep again.
    if (body.desc.type == EBodyType::Kinematic)
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    else if (dynamic && wasKinematic)
        rigid.forceActivationState(ACTIVE_TAG);

    // A static body's rigid body stays out of the Bullet world; its colliders stand there as
    // objects of their own.
    if (movable)
    {
        bt->world->addRigidBody(&rigid, 1, -1);
        body.inWorld = true;
    }
    for (std::uint32_t ci : body.colliders)
    {
        const ColliderRecord& c = colliders.At(ci);
        if (c.desc.enabled && !c.inBodyShape)
        {
            AddStandalone(ci);
            // Listed so that SyncAttached can carry them along. A static body's colliders are
            // moved by PlaceBody instead.
            if (movable)
                body.attached.push_back(ci);
        }
    }
    // Keeps the body in the list exactly while it has attached colliders, and without duplicates.
    auto listed = std::find(bodiesWithAttached.begin(), bodiesWithAttached.end(), bodyIndex);
    if (!body.attached.empty() && listed == bodiesWithAttached.end())
        bodiesWithAttached.push_back(bodyIndex);
    else if (body.attached.empty() && listed != bodiesWithAttached.end())
        bodiesWithAttached.erase(listed);
    // Bullet joints are anchored relative to the centre of mass, which may have moved with
    // comOffset.
    RefreshJointFrames(bodyIndex);
}

void WorldImpl::SyncAttached(std::uint32_t bodyIndex)
{
    BodyRecord& body = bodies.At(bodyIndex);
    if (body.attached.empty())
        return;
    const Pose origin = BodyOrigin(body);
    // Attached objects take over the body's sleep state, so they sleep and wake with it.
    const int activation = body.rigid->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (std::uint32_t ci : body.attached)
    {
        ColliderRecord& c = colliders.At(ci);
        PlaceStandalone(c, origin * c.shapeFrame);
        c.object->forceActivationState(activation);
    }
}

void WorldImpl::PlaceBody(BodyRecord& body, const Pose& origin, bool keepVelocity)
{
    // A teleport cancels a pending move. The index may stay in movedBodies, where PrepareMoves
    // skips it because both flags are off.
    body.movePosition = false;
    body.moveRotation = false;
    if (body.desc.type == EBodyType::Static)
    {
        body.desc.pose = origin;
        for (std::uint32_t ci : body.colliders)
        {
            ColliderRecord& c = colliders.At(ci);
            PlaceStandalone(c, origin * c.shapeFrame);
        }
        return;
    }
    btRigidBody& rigid = *body.rigid;
    const btTransform t = ToBt(origin * body.comOffset);
    rigid.setWorldTransform(t);
    // A teleport: the interpolation frame moves too, so a kinematic body
    // gets no velocity from the jump.
    rigid.setInterpolationWorldTransform(t);
    if (!keepVelocity)
    {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Updates the broadphase box at once, so that queries before the next step find the body at
    // its new place.
    if (body.inWorld)
        bt->world->updateSingleAabb(&rigid);
    if (body.desc.type == EBodyType::Dynamic)
        rigid.activate(true);
    // CreateBody stored the body's slot index in user index 2.
    const std::uint32_t index = static_cast<std::uint32_t>(rigid.getUserIndex2());
    SyncAttached(index);
}

void WorldImpl::QueueMove(std::uint32_t bodyIndex)
{
    BodyRecord& body = bodies.At(bodyIndex);
    // One entry per body is enough: a second move before the step just overwrites the target.
    if (!body.queuedForMove)
    {
        body.queuedForMove = true;
        movedBodies.push_back(bodyIndex);
    }
}

void WorldImpl::PrepareMoves(float dt)
{
    sweepingBodies.clear();
    for (std::uint32_t index : movedBodies)
    {
        // The body may have been destroyed since it was queued. If its slot has a new occupant,
        // the queuedForMove test below skips one that asked for no move, and a doubled entry is
        // handled once.
        if (!bodies.IsLiveIndex(index))
            continue;
        BodyRecord& body = bodies.At(index);
        if (!body.queuedForMove)
            continue;
        body.queuedForMove = false;
        if (!body.movePosition && !body.moveRotation)
            continue;
        // Starts from the current pose, so a position or rotation that wasn't asked for keeps its
        // value.
        Pose target = BodyOrigin(body);
        btRigidBody& rigid = *body.rigid;
        if (body.desc.type == EBodyType::Kinematic)
        {
            if (body.movePosition)
                target.position = body.moveTarget;
            if (body.moveRotation)
                target.rotation = body.moveRotationTarget;
            // Bullet derives the kinematic velocity from the previous frame
            // to this one during the step, so dynamic bodies get pushed.
            rigid.setWorldTransform(ToBt(target * body.comOffset));
            bt->world->updateSingleAabb(&rigid);
            SyncAttached(index);
        }
        else if (body.desc.type == EBodyType::Dynamic)
        {
            // A dynamic body's rotation is set directly, without angular velocity; the position
            // below goes through the solver.
            if (body.moveRotation)
            {
                target.rotation = body.moveRotationTarget;
                const btTransform t = ToBt(target * body.comOffset);
                rigid.setWorldTransform(t);
                rigid.setInterpolationWorldTransform(t);
            }
            if (body.movePosition)
            {
                // Sweep: the offset rides on the body's own velocity for this
                // one step (so contacts stop it), compensated for damping.
                const glm::vec3 offset = body.moveTarget - target.position;
                // The share of velocity that damping leaves after this step. An offset of 1 at dt
                // 0.02 needs a speed of 50; with a keep of 0.98 the body starts at about 51 and is
                // damped back to 50. The 0.05 floor limits the boost to 20 times.
                const float keep = std::pow(1.0f - rigid.getLinearDamping(), dt);
                body.velocityBeforeSweep = ToGlm(rigid.getLinearVelocity());
                body.sweepVelocity = offset / dt;
                rigid.setLinearVelocity(
                    ToBt(body.velocityBeforeSweep + body.sweepVelocity / std::max(keep, 0.05f)));
                // Bullet's swept integration stops the move at the first
                // wall instead of letting a long move tunnel through it.
                if (!(rigid.getUserIndex3() & cObjNoShape))
                {
                    const float radius = InnerRadius(*rigid.getCollisionShape());
                    // Half the usual threshold, so shorter moves are swept too: above 0.25 for a
                    // radius of 0.5. FinishMoves restores the normal setting.
                    rigid.setCcdMotionThreshold(radius * 0.5f);
                    rigid.setCcdSweptSphereRadius(radius);
                }
                body.sweeping = true;
                sweepingBodies.push_back(index);
            }
            rigid.activate(true);
            bt->world->updateSingleAabb(&rigid);
        }
        body.movePosition = false;
        body.moveRotation = false;
    }
    movedBodies.clear();
}

// Has to run after the step that PrepareMoves set up, and takes the borrowed sweep velocity out
// again. At() makes no live check, so the bodies listed there must still exist.
void WorldImpl::FinishMoves(float)
{
    for (std::uint32_t index : sweepingBodies)
    {
        BodyRecord& body = bodies.At(index);
        body.sweeping = false;
        // Subtracts the sweep without its damping boost, because the step has already damped that
        // away.
        glm::vec3 velocity = ToGlm(body.rigid->getLinearVelocity()) - body.sweepVelocity;
        const float length = glm::length(body.sweepVelocity);
        if (length > 1e-6f)
        {
            // Where a wall stopped the sweep, taking the sweep back out must
            // not leave the body bouncing off it.
            const glm::vec3 n = body.sweepVelocity / length;
            const float along = glm::dot(velocity, n);
            // Say a body at rest is swept at 50 and a wall stops it: the subtraction leaves -50,
            // and the floor of 0 lifts that back to 0. Had it been moving at -2 along the sweep
            // before, it would keep -2.
            const float floor = std::min(glm::dot(body.velocityBeforeSweep, n), 0.0f);
            if (along < floor)
                velocity += n * (floor - along);
        }
        body.rigid->setLinearVelocity(ToBt(velocity));
        ApplyBodyFlags(index);
    }
    sweepingBodies.clear();
}

} // namespace Engine::PhysicsDetail

namespace Engine
{

using namespace PhysicsDetail;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc)
{
    WorldImpl& w = *mImpl;
    if (!VL_VERIFY(!w.stepping, "PhysicsWorld::CreateBody: not while the world steps"))
        return {};
    BodyRecord record;
    record.desc = desc;
    // Bullet treats a mass of zero as immovable, so a dynamic body with a mass of zero or less is
    // given 1 instead.
    if (!VL_VERIFY(desc.mass > 0.0f || desc.type != EBodyType::Dynamic,
                   "PhysicsWorld::CreateBody: a dynamic body needs a positive mass, got {}", desc.mass))
        record.desc.mass = 1.0f;
    record.serial = w.nextSerial++;
    record.emptyShape = std::make_unique<btEmptyShape>();
    // Just a placeholder with no mass and an empty shape; RebuildBody below fills in the real
    // values.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, record.emptyShape.get());
    record.rigid = std::make_unique<btRigidBody>(info);
    // Moving the record leaves the rigid body and the empty shape at their heap addresses, so
    // Bullet's pointers to them stay valid when the pool grows.
    const BodyId id = w.bodies.Create<BodyTag>(std::move(record));
    BodyRecord& body = w.bodies.At(id.index);
    body.rigid->setUserIndex2(static_cast<int>(id.index));
    // Set before RebuildBody, which reads the velocities from the rigid body and restores them for
    // a dynamic one.
    body.rigid->setLinearVelocity(ToBt(desc.velocity));
    body.rigid->setAngularVelocity(ToBt(desc.angularVelocity));
    w.RebuildBody(id.index, desc.pose);
    if (desc.startAsleep && desc.type == EBodyType::Dynamic)
        body.rigid->forceActivationState(ISLAND_SLEEPING);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id)
{
    WorldImpl& w = *mImpl;
    BodyRecord* body = w.Body(id, "DestroyBody");
    if (body == nullptr)
        return;
    // Works on a copy, so that destroying a joint can change the body's own list during the loop.
    const std::vector<std::uint32_t> jointIndices = body->joints;
    for (std::uint32_t ji : jointIndices)
        w.DestroyJointRecord(w.joints.HandleAt<JointTag>(ji));
    body = w.bodies.Get(id);
    // Read before the record is destroyed, since the pose comes from it and the colliders need it
    // below.
    const Pose origin = w.BodyOrigin(*body);
    w.RemoveBodyFromWorld(*body);
    const std::vector<std::uint32_t> owned = std::move(body->colliders);
    body->colliders.clear();
    std::erase(w.bodiesWithAttached, id.index);
    w.bodies.Destroy(id);
    // The colliders stay where they are, now static.
    for (std::uint32_t ci : owned)
    {
        ColliderRecord& c = w.colliders.At(ci);
        c.desc.body = {};
        // The collider's pose was relative to the body and becomes a world pose: an unrotated body
        // at (0, 2, 0) with a collider at (1, 0, 0) leaves it at (1, 2, 0).
        c.desc.pose = origin * c.desc.pose;
        c.inBodyShape = false;
        c.childIndex = -1;
        c.object->setUserIndex2(-1);
        if (c.desc.enabled)
            w.AddStandalone(ci);
    }
}

bool PhysicsWorld::IsValid(BodyId id) const
{
    return mImpl->bodies.IsLive(id);
}

EBodyType PhysicsWorld::GetBodyType(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetBodyType");
    return body ? body->desc.type : EBodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, EBodyType type)
{
    WorldImpl& w = *mImpl;
    BodyRecord* body = w.Body(id, "SetBodyType");
    if (body == nullptr || body->desc.type == type)
        return;
    // Read before the type changes, because BodyOrigin picks its source by type and would
    // otherwise look in the wrong place.
    const Pose origin = w.BodyOrigin(*body);
    body->desc.type = type;
    w.RebuildBody(id.index, origin);
}

Pose PhysicsWorld::GetBodyPose(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetBodyPose");
    return body ? mImpl->BodyOrigin(*body) : Pose{};
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose)
{
    BodyRecord* body = mImpl->Body(id, "SetBodyPose");
    // Normalised because the pose math expects a unit quaternion. The last argument keeps the
    // body's velocity through the teleport.
    if (body)
        mImpl->PlaceBody(*body, Pose{pose.position, glm::normalize(pose.rotation)}, true);
}

void PhysicsWorld::SetBodyPosition(BodyId id, const glm::vec3& position)
{
    BodyRecord* body = mImpl->Body(id, "SetBodyPosition");
    if (body)
        mImpl->PlaceBody(*body, Pose{position, mImpl->BodyOrigin(*body).rotation}, true);
}

void PhysicsWorld::SetBodyRotation(BodyId id, const glm::quat& rotation)
{
    BodyRecord* body = mImpl->Body(id, "SetBodyRotation");
    if (body)
        mImpl->PlaceBody(*body, Pose{mImpl->BodyOrigin(*body).position, glm::normalize(rotation)}, true);
}

glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId id) const
{
    const BodyRecord* body = mImpl->Body(id, "GetCenterOfMass");
    if (body == nullptr)
        return glm::vec3(0.0f);
    // For a movable body this equals Bullet's own position; a static body has no offset, so its
    // origin comes back.
    return (mImpl->BodyOrigin(*body) * body->comOffset).position;
}

void PhysicsWorld::MovePosition(BodyId id, const glm::vec3& position)
{
    BodyRecord* body = mImpl->Body(id, "MovePosition");
    if (body == nullptr)
        return;
    // PrepareMoves handles kinematic and dynamic bodies, so a static one is teleported right away.
    if (body->desc.type == EBodyType::Static)
    {
        SetBodyPosition(id, position);
        return;
    }
    // The flag tells PrepareMoves which targets are set, so a position and a rotation queued
    // before the same step are applied together.
    body->movePosition = true;
    body->moveTarget = position;
    mImpl->QueueMove(id.index);
}

void PhysicsWorld::MoveRotation(BodyId id, const glm::quat& rotation)
{
    BodyRecord* body = mImpl->Body(id, "MoveRotation");
    if (body == nullptr)
        return;
    if (body->desc.type == EBodyType::Static)
    {
        SetBodyRotation(id, rotation);
        return;
    }
    body->moveRotation = true;
    body->moveRotationTarget = glm::normalize(rotation);
    mImpl->QueueMove(id.index);
}

} // namespace Engine
