#pragma once

#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/IPhysicsDebugDraw.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorldSettings.h"
#include "engine/physics/RagdollSettings.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine
{

namespace PhysicsDetail
{
class WorldImpl;
}

// The rigid-body world: bodies, colliders, joints and ragdolls behind
// generational handles, stepped with a fixed dt, with queries and contact
// events. Main thread only. Nothing may change the world while Step runs
// (nothing can: events are handed out after it, see TakeEvents).
//
// Every call that takes a handle refuses one that is gone (VL_VERIFY) and
// returns a neutral value.
class PhysicsWorld
{
public:
    explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Stepping ---------------------------------------------------------
    // Advances exactly dt seconds in one step: applies pending moves, steps
    // Bullet once with that dt, restores what the moves changed, and
    // collects the step's contact events. dt <= 0 does nothing.
    void Step(float dt);
    // The events of the last Step, preceded by exits caused by removals,
    // disables and type changes since the step before. The caller owns the
    // list, so handlers may change the world while it is walked. Order:
    // removal exits (in the order they happened), then exits, enters and
    // stays of the step, each group sorted by the creation order of the two
    // colliders. Untaken events are dropped at the next Step.
    std::vector<ContactEvent> TakeEvents();
    std::uint64_t StepCount() const;

    // ---- Settings ---------------------------------------------------------
    const CollisionMatrix& GetCollisionMatrix() const;
    // Takes effect at once for new contacts and queries; pairs that stop
    // colliding report their exit after the next step.
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // ---- Bodies -----------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders stay, as static colliders where they are.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    EBodyType GetBodyType(BodyId body) const;
    void SetBodyType(BodyId body, EBodyType type);
    // The body's origin. SetBodyPose teleports: no sweep, no velocity from
    // the jump; it cancels pending moves.
    Pose GetBodyPose(BodyId body) const;
    void SetBodyPose(BodyId body, const Pose& pose);
    void SetBodyPosition(BodyId body, const glm::vec3& position);
    void SetBodyRotation(BodyId body, const glm::quat& rotation);
    glm::vec3 GetCenterOfMass(BodyId body) const; // world

    // Physics moves, applied at the next Step (the last call before it wins).
    // Kinematic: the body travels to the target during the step and pushes
    // what is in the way. Dynamic: MovePosition sweeps the body by the
    // offset during the step on top of its own velocity (walls stop it) and
    // leaves its velocity as it was; MoveRotation turns the body at the
    // start of the step, ignoring rotation locks.
    void MovePosition(BodyId body, const glm::vec3& position);
    void MoveRotation(BodyId body, const glm::quat& rotation);

    glm::vec3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, const glm::vec3& velocity); // ignored for non-dynamic bodies
    glm::vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const glm::vec3& velocity);
    void AddForce(BodyId body, const glm::vec3& force, EForceMode mode = EForceMode::Force);
    void AddForceAtPosition(BodyId body, const glm::vec3& force, const glm::vec3& worldPoint,
                            EForceMode mode = EForceMode::Force);
    void AddTorque(BodyId body, const glm::vec3& torque, EForceMode mode = EForceMode::Force);

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float GetDrag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float GetAngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool use);
    bool GetDetectCollisions(BodyId body) const;
    void SetDetectCollisions(BodyId body, bool detect);
    AxisLocks GetFreezeRotation(BodyId body) const;
    void SetFreezeRotation(BodyId body, AxisLocks locks);
    AxisLocks GetFreezePosition(BodyId body) const;
    void SetFreezePosition(BodyId body, AxisLocks locks);
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    std::uint64_t GetBodyUser(BodyId body) const;
    void SetBodyUser(BodyId body, std::uint64_t user);
    std::vector<ColliderId> GetBodyColliders(BodyId body) const;

    // ---- Colliders --------------------------------------------------------
    ColliderId CreateCollider(const ColliderDesc& desc);
    // A trigger touching it reports an exit after the next step.
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;

    const ColliderDesc& GetColliderDesc(ColliderId collider) const;
    BodyId GetColliderBody(ColliderId collider) const;
    // Moves the collider onto another body, `pose` relative to it (or into
    // the static world with a null body, `pose` then being a world pose).
    void SetColliderBody(ColliderId collider, BodyId body, const Pose& pose);
    void SetColliderGeometry(ColliderId collider, const ColliderGeometry& geometry);
    void SetColliderPose(ColliderId collider, const Pose& pose); // relative to its body, world if static
    void SetColliderScale(ColliderId collider, const glm::vec3& scale);
    void SetColliderTrigger(ColliderId collider, bool isTrigger);
    // Disabling reports exits (after the next step) for everything it touched.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    void SetColliderLayer(ColliderId collider, int layer);
    void SetColliderMaterial(ColliderId collider, float friction, float restitution);
    std::uint64_t GetColliderUser(ColliderId collider) const;
    void SetColliderUser(ColliderId collider, std::uint64_t user);
    Pose GetColliderWorldPose(ColliderId collider) const; // the collider's object, centre not applied
    // Bounds of the collider's shape in the world; empty box at the pose when disabled.
    Aabb GetColliderWorldBounds(ColliderId collider) const;

    // Stops (or restores) contacts and trigger reports between two colliders.
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool IsCollisionIgnored(ColliderId a, ColliderId b) const;

    // ---- Queries ----------------------------------------------------------
    // Directions need not be normalised; distances are along the normalised
    // direction. Multi-hit results are ordered by distance, ties by creation
    // order of the colliders. Rays do not report a collider their origin is
    // inside; sphere casts report colliders the sphere overlaps at its start
    // at distance 0 (see RaycastHit).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {}) const;
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::vector<RaycastHit>& hits, const QueryFilter& filter = {}) const;
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryFilter& filter = {}) const;
    void SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                       std::vector<RaycastHit>& hits, const QueryFilter& filter = {}) const;
    // Colliders overlapping the sphere, nearest surface first.
    void OverlapSphere(const glm::vec3& centre, float radius, std::vector<OverlapHit>& hits,
                       const QueryFilter& filter = {}) const;

    // ---- Joints and ragdolls ----------------------------------------------
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;

    // Instantiates the limbs of `settings` at `pose` (the character's root),
    // uniformly scaled, as bodies of `type` with one collider each, jointed.
    // The settings must be valid (RagdollSettings::Validate).
    RagdollId CreateRagdoll(std::shared_ptr<const RagdollSettings> settings, const Pose& pose,
                            float scale = 1.0f, EBodyType type = EBodyType::Dynamic, std::uint64_t user = 0);
    void DestroyRagdoll(RagdollId ragdoll);
    bool IsValid(RagdollId ragdoll) const;
    int GetRagdollBoneCount(RagdollId ragdoll) const;
    BodyId GetRagdollBody(RagdollId ragdoll, int bone) const;
    ColliderId GetRagdollCollider(RagdollId ragdoll, int bone) const;
    JointId GetRagdollJoint(RagdollId ragdoll, int bone) const; // null for the root
    const RagdollSettings& GetRagdollSettings(RagdollId ragdoll) const;
    // Animated (kinematic, no collisions) or simulated (dynamic, collisions).
    void SetRagdollSimulated(RagdollId ragdoll, bool simulated);
    void AddRagdollImpulse(RagdollId ragdoll, const glm::vec3& impulse); // to every limb
    // Kinematic limbs travel to these world poses during the next step.
    void MoveRagdoll(RagdollId ragdoll, std::span<const Pose> bonePoses);
    void GetRagdollPoses(RagdollId ragdoll, std::vector<Pose>& bonePoses) const;

    // ---- Debug ------------------------------------------------------------
    void DrawDebug(IPhysicsDebugDraw& draw, const PhysicsDebugDrawOptions& options = {}) const;
    int BodyCount() const;
    int ColliderCount() const;

private:
    std::unique_ptr<PhysicsDetail::WorldImpl> mImpl;
};

} // namespace Engine
