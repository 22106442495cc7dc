#pragma once

// Private to the physics backend: included only by backend .cpp files, which
// include Bullet themselves. Bullet types appear here only as forward
// declarations.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/SlotPool.h"

#include <array>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;
class btTypedConstraint;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btOverlapFilterCallback;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btSphereShape;
class btVector3;
class btQuaternion;
class btTransform;

namespace Engine::PhysicsDetail
{

constexpr std::uint32_t cNone = 0xffffffffu;

// Bits kept in btCollisionObject::userIndex3 so the per-pair filter reads
// everything it needs from the two objects.
enum : int
{
    cObjMovable = 1,  // belongs to a kinematic or dynamic body
    cObjDynamic = 2,  // belongs to a dynamic body
    cObjTrigger = 4,  // a trigger collider (no contact response)
    cObjDetect = 8,   // its body detects collisions
    cObjNoShape = 16, // a body without solid colliders: takes part in nothing
};

btVector3 ToBt(const glm::vec3& v);
glm::vec3 ToGlm(const btVector3& v);
btQuaternion ToBt(const glm::quat& q);
glm::quat ToGlm(const btQuaternion& q);
btTransform ToBt(const Pose& pose);
Pose ToPose(const btTransform& t);

struct ColliderRecord
{
    ColliderDesc desc;
    std::uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Triggers, and colliders of static bodies or of no body, are objects of
    // their own; solid colliders of moving bodies are part of the body's shape.
    std::unique_ptr<btCollisionObject> object;
    Pose shapeFrame; // the shape's frame (centre applied) relative to the body origin, or world
    int childIndex = -1;
    bool inBodyShape = false;
    bool inWorld = false; // its own object is in the Bullet world
};

struct BodyRecord
{
    BodyDesc desc; // desc.pose is kept current only for static bodies
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::vector<std::uint32_t> colliders;
    std::vector<std::uint32_t> attached; // own-object colliders that follow a moving body
    std::vector<std::uint32_t> joints;
    Pose comOffset; // Bullet's body frame relative to the origin
    bool inWorld = false;
    // Pending physics moves.
    bool movePosition = false;
    bool moveRotation = false;
    glm::vec3 moveTarget{0.0f};
    glm::quat moveRotationTarget{1.0f, 0.0f, 0.0f, 0.0f};
    bool queuedForMove = false;
    // The sweep of a dynamic body during the current step.
    bool sweeping = false;
    glm::vec3 sweepVelocity{0.0f};
    glm::vec3 velocityBeforeSweep{0.0f};
};

struct JointRecord
{
    JointDesc desc;
    std::unique_ptr<btTypedConstraint> constraint;
    Pose frameA; // joint frame relative to body A's origin
    Pose frameB;
};

struct RagdollRecord
{
    std::shared_ptr<const RagdollSettings> settings;
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
};

// Two colliders touching at the end of a step, keyed by creation serials.
struct TouchingPair
{
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
};

struct PairCandidate
{
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
    float minDistance = 0.0f;
    float impulse = 0.0f;
    std::uint8_t pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

// The Bullet world and its helpers; the dispatcher and the pair filter are
// our subclasses (WorldCore.cpp) held through their Bullet bases.
struct BulletParts
{
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // The sphere of overlap queries and of the start test of sphere casts.
    std::unique_ptr<btSphereShape> querySphere;
    std::unique_ptr<btCollisionObject> queryObject;
};

class WorldImpl
{
public:
    explicit WorldImpl(const PhysicsWorldSettings& settings);
    ~WorldImpl();

    PhysicsWorldSettings settings;
    std::unique_ptr<BulletParts> bt;
    SlotPool<BodyRecord> bodies;
    SlotPool<ColliderRecord> colliders;
    SlotPool<JointRecord> joints;
    SlotPool<RagdollRecord> ragdolls;
    std::uint64_t nextSerial = 1;
    std::uint64_t stepCount = 0;
    float lastDt = 0.0f;
    bool stepping = false;
    mutable bool aabbsDirty = false;
    std::unordered_set<std::uint64_t> ignoredPairs; // collider index pairs
    std::vector<std::uint32_t> movedBodies;
    std::vector<std::uint32_t> sweepingBodies;
    std::vector<std::uint32_t> bodiesWithAttached;

    std::vector<TouchingPair> touching; // sorted by serials
    std::vector<TouchingPair> touchingScratch;
    std::vector<PairCandidate> candidates;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> pendingExits;
    std::vector<ContactEvent> exitScratch, enterScratch, stayScratch;

    // Handle checks: report the misuse and return null.
    BodyRecord* Body(BodyId id, const char* operation);
    const BodyRecord* Body(BodyId id, const char* operation) const;
    ColliderRecord* Collider(ColliderId id, const char* operation);
    const ColliderRecord* Collider(ColliderId id, const char* operation) const;
    BodyId BodyHandle(std::uint32_t index) const { return bodies.HandleAt<BodyTag>(index); }
    ColliderId ColliderHandle(std::uint32_t index) const { return colliders.HandleAt<ColliderTag>(index); }

    // Bodies (WorldBodies.cpp).
    Pose BodyOrigin(const BodyRecord& body) const;
    void PlaceBody(BodyRecord& body, const Pose& origin, bool keepVelocity);
    void RebuildBody(std::uint32_t bodyIndex, const Pose& origin);
    void ApplyBodyFlags(std::uint32_t bodyIndex);
    void ApplyDamping(BodyRecord& body);
    void ApplyGravity(BodyRecord& body);
    void SyncAttached(std::uint32_t bodyIndex);
    void QueueMove(std::uint32_t bodyIndex);
    void PrepareMoves(float dt);
    void FinishMoves(float dt);
    void RefreshJointFrames(std::uint32_t bodyIndex);
    void RemoveBodyFromWorld(BodyRecord& body);

    // Colliders (WorldColliders.cpp).
    void BuildShape(std::uint32_t colliderIndex);
    void Reshape(std::uint32_t colliderIndex, bool newShape);
    void AddStandalone(std::uint32_t colliderIndex);
    void RemoveStandalone(ColliderRecord& collider);
    void DetachFromBody(std::uint32_t colliderIndex);
    void PlaceStandalone(ColliderRecord& collider, const Pose& frame);
    int ObjectFlagsFor(const ColliderRecord& collider) const;
    void InvalidateBodyContacts(BodyRecord& body);
    // Whether two colliders' collide-or-not answer changed.
    using PairChanged = std::function<bool(std::uint32_t a, std::uint32_t b)>;
    // Redoes the broadphase pairs of the object carrying the collider (all
    // pairs for cNone) in which some two colliders' answer changed, and wakes
    // their bodies; the other pairs and their contacts are left as they are.
    void RefreshPairs(std::uint32_t colliderIndex, const PairChanged& changed);
    btCollisionObject* ObjectCarrying(std::uint32_t colliderIndex) const;
    void CollidersCarriedBy(const btCollisionObject* object, std::vector<std::uint32_t>& out) const;
    void WakeBodyOf(const btCollisionObject* object);
    bool CollidersMayTouch(std::uint32_t a, std::uint32_t b) const;
    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b);

    // Contacts (WorldContacts.cpp).
    void CollectContacts();
    // Ends every touching pair of the collider now: exits go to pendingExits.
    void EndContactsOf(std::uint32_t colliderIndex);
    ContactEvent MakeEvent(EContactKind kind, std::uint32_t a, std::uint32_t b) const;
    std::uint32_t ResolveCollider(const btCollisionObject* object, int childIndex) const;

    // Queries (WorldQueries.cpp).
    bool HitsTriggers(const QueryFilter& filter) const;
    bool AcceptForQuery(std::uint32_t colliderIndex, const QueryFilter& filter, bool triggers) const;
    void RefreshAabbsForQueries() const;

    // Joints (WorldJoints.cpp).
    void DestroyJointRecord(JointId id);
};

} // namespace Engine::PhysicsDetail
