// The Bullet world, its per-pair filter and the step.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

namespace Engine::PhysicsDetail
{

btVector3 ToBt(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const Pose& pose)
{
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}
Pose ToPose(const btTransform& t)
{
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

namespace
{

// Materials combine as the average of the two, as the common engines do by
// default (Bullet multiplies).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Children of compound bodies are filtered here: Bullet asks before it
// processes each child against the other body's shape. Shapes carry their
// world and collider index.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b)
{
    const auto* world = static_cast<const WorldImpl*>(a->getUserPointer());
    if (world == nullptr || world != b->getUserPointer())
        return true;
    const int ca = a->getUserIndex();
    const int cb = b->getUserIndex();
    if (ca < 0 || cb < 0)
        return true;
    return world->CollidersMayTouch(static_cast<std::uint32_t>(ca), static_cast<std::uint32_t>(cb));
}

// Decides, every step and for every broadphase pair, whether the narrow
// phase runs: layers, ignore pairs and collision detection switches apply
// at once. Static-static pairs never reach it (PairFilter).
class Dispatcher final : public btCollisionDispatcher
{
public:
    Dispatcher(btCollisionConfiguration* configuration, const WorldImpl& world)
        : btCollisionDispatcher(configuration), mWorld(world)
    {
    }

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        const int fa = a->getUserIndex3();
        const int fb = b->getUserIndex3();
        const int any = fa | fb;
        if ((any & cObjNoShape) || !(fa & fb & cObjDetect))
            return false;
        if (!(any & cObjMovable))
            return false;
        // Solid pairs need a dynamic body; kinematic and static solids pass
        // through each other without contacts.
        if (!(any & cObjTrigger) && !(any & cObjDynamic))
            return false;
        const int bodyA = a->getUserIndex2();
        if (bodyA >= 0 && bodyA == b->getUserIndex2())
            return false;
        const int ca = a->getUserIndex();
        const int cb = b->getUserIndex();
        if (ca >= 0 && cb >= 0 &&
            !mWorld.CollidersMayTouch(static_cast<std::uint32_t>(ca), static_cast<std::uint32_t>(cb)))
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }

private:
    const WorldImpl& mWorld;
};

// Broadphase pairs: everything that could ever touch, so that a layer or
// ignore change needs no new broadphase pass. Only pairs of two fixed
// objects, and bodies without solid colliders, are left out.
class PairFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a == nullptr || b == nullptr)
            return true;
        const int any = a->getUserIndex3() | b->getUserIndex3();
        return !(any & cObjNoShape) && (any & cObjMovable);
    }
};

} // namespace

WorldImpl::WorldImpl(const PhysicsWorldSettings& worldSettings) : settings(worldSettings)
{
    // Process-wide hooks of Bullet; they only read the objects they are given.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;

    bt = std::make_unique<BulletParts>();
    // Bullet reserves pools for 4096 contact manifolds and collision
    // algorithms up front (4.4 MB per world). A level touches a few hundred
    // pairs at most, and a full pool only falls back to the heap.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = 512;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    bt->configuration = std::make_unique<btDefaultCollisionConfiguration>(construction);
    bt->dispatcher = std::make_unique<Dispatcher>(bt->configuration.get(), *this);
    bt->broadphase = std::make_unique<btDbvtBroadphase>();
    bt->pairFilter = std::make_unique<PairFilter>();
    bt->broadphase->getOverlappingPairCache()->setOverlapFilterCallback(bt->pairFilter.get());
    bt->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    bt->world = std::make_unique<btDiscreteDynamicsWorld>(bt->dispatcher.get(), bt->broadphase.get(),
                                                          bt->solver.get(), bt->configuration.get());
    bt->world->setGravity(ToBt(settings.gravity));
    bt->world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static objects never move unless we move them (and then we update
    // their bounds ourselves).
    bt->world->setForceUpdateAllAabbs(false);

    bt->querySphere = std::make_unique<btSphereShape>(btScalar(1));
    bt->queryObject = std::make_unique<btCollisionObject>();
    bt->queryObject->setCollisionShape(bt->querySphere.get());
    bt->queryObject->setUserIndex(-1);
    bt->queryObject->setUserIndex2(-1);

    lastDt = settings.fixedStep;
}

WorldImpl::~WorldImpl()
{
    auto& world = *bt->world;
    for (int i = world.getNumConstraints() - 1; i >= 0; --i)
        world.removeConstraint(world.getConstraint(i));
    auto& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i)
        world.removeCollisionObject(objects[i]);
    ragdolls = {};
    joints = {};
    colliders = {};
    bodies = {};
    bt->world.reset();
    bt->queryObject.reset();
    bt->querySphere.reset();
    bt->solver.reset();
    bt->broadphase.reset();
    bt->pairFilter.reset();
    bt->dispatcher.reset();
    bt->configuration.reset();
}

BodyRecord* WorldImpl::Body(BodyId id, const char* operation)
{
    BodyRecord* body = bodies.Get(id);
    VL_VERIFY(body != nullptr, "PhysicsWorld::{}: the body is gone (destroyed or never created)", operation);
    return body;
}
const BodyRecord* WorldImpl::Body(BodyId id, const char* operation) const
{
    const BodyRecord* body = bodies.Get(id);
    VL_VERIFY(body != nullptr, "PhysicsWorld::{}: the body is gone (destroyed or never created)", operation);
    return body;
}
ColliderRecord* WorldImpl::Collider(ColliderId id, const char* operation)
{
    ColliderRecord* collider = colliders.Get(id);
    VL_VERIFY(collider != nullptr, "PhysicsWorld::{}: the collider is gone (destroyed or never created)",
              operation);
    return collider;
}
const ColliderRecord* WorldImpl::Collider(ColliderId id, const char* operation) const
{
    const ColliderRecord* collider = colliders.Get(id);
    VL_VERIFY(collider != nullptr, "PhysicsWorld::{}: the collider is gone (destroyed or never created)",
              operation);
    return collider;
}

} // namespace Engine::PhysicsDetail

namespace Engine
{

using namespace PhysicsDetail;

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings)
    : mImpl(std::make_unique<WorldImpl>(settings))
{
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt)
{
    WorldImpl& w = *mImpl;
    if (!(dt > 0.0f))
        return;
    if (!VL_VERIFY(!w.stepping, "PhysicsWorld::Step: the world is already stepping"))
        return;
    w.stepping = true;
    w.events.clear();
    if (dt != w.lastDt)
    {
        w.lastDt = dt;
        w.bodies.ForEachLive([&](std::uint32_t, BodyRecord& body) { w.ApplyDamping(body); });
    }
    w.PrepareMoves(dt);
    // One step of exactly dt: with maxSubSteps 0 Bullet neither accumulates
    // nor interpolates (its defaults would simulate less than asked).
    w.bt->world->stepSimulation(dt, 0, dt);
    w.FinishMoves(dt);
    for (std::uint32_t index : w.bodiesWithAttached)
        w.SyncAttached(index);
    w.aabbsDirty = true;
    w.CollectContacts();
    ++w.stepCount;
    w.stepping = false;
}

std::vector<ContactEvent> PhysicsWorld::TakeEvents()
{
    std::vector<ContactEvent> taken = std::move(mImpl->events);
    mImpl->events.clear();
    return taken;
}

std::uint64_t PhysicsWorld::StepCount() const
{
    return mImpl->stepCount;
}

const CollisionMatrix& PhysicsWorld::GetCollisionMatrix() const
{
    return mImpl->settings.collisionMatrix;
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix)
{
    if (matrix == mImpl->settings.collisionMatrix)
        return;
    const CollisionMatrix before = mImpl->settings.collisionMatrix;
    mImpl->settings.collisionMatrix = matrix;
    const WorldImpl& w = *mImpl;
    mImpl->RefreshPairs(cNone,
                        [&](std::uint32_t a, std::uint32_t b)
                        {
                            const int la = w.colliders.At(a).desc.layer;
                            const int lb = w.colliders.At(b).desc.layer;
                            return before.Collides(la, lb) != matrix.Collides(la, lb);
                        });
}

bool PhysicsWorld::QueriesHitTriggers() const
{
    return mImpl->settings.queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit)
{
    mImpl->settings.queriesHitTriggers = hit;
}

glm::vec3 PhysicsWorld::Gravity() const
{
    return mImpl->settings.gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    WorldImpl& w = *mImpl;
    w.settings.gravity = gravity;
    w.bt->world->setGravity(ToBt(gravity));
    w.bodies.ForEachLive([&](std::uint32_t, BodyRecord& body) { w.ApplyGravity(body); });
}

int PhysicsWorld::BodyCount() const
{
    return mImpl->bodies.LiveCount();
}

int PhysicsWorld::ColliderCount() const
{
    return mImpl->colliders.LiveCount();
}

} // namespace Engine
