/*
 * Bridges scene components and the PhysicsWorld. AddBody and AddCollider store the world handle in
 * the component and the packed object id as the world's user value, so lookups work in both
 * directions. Step copies written transforms into the world, simulates, then writes the resulting
 * poses back; mSyncedVersion records which transform version was handled, so that write-back is
 * not taken for a teleport. Contact events wait for a separate DispatchContacts call. Queries
 * bring only the layers up to date before they turn raw hits into components.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/scene/PerWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_map>

namespace Engine
{

namespace
{

std::uint64_t UserOf(const Object& object)
{
    // Generation in the high half, index in the low half: generation 2 with index 5 gives
    // 0x0000000200000005. IdOf reverses this, and the lookups below treat 0 as no object.
    return (std::uint64_t(object.Id().generation) << 32) | object.Id().index;
}

ObjectId IdOf(std::uint64_t user)
{
    return {static_cast<std::uint32_t>(user & 0xffffffffu), static_cast<std::uint32_t>(user >> 32)};
}

Pose WorldPose(const Transform& t)
{
    return {t.Position(), t.Rotation()};
}

bool Near(const Pose& a, const Pose& b)
{
    // The quaternions q and -q describe the same rotation, hence the absolute value of the dot
    // product.
    return glm::distance(a.position, b.position) < 1e-5f &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Where the collider rides: its nearest Rigidbody that has a body.
Rigidbody* NearestBody(Collider& collider)
{
    // Only the nearest Rigidbody counts. If it has no world body yet the result is null, even when
    // one further up has a body; AddBody picks such colliders up later.
    Rigidbody* body = collider.Owner().GetComponentInParent<Rigidbody>(true);
    return body && !body->Body().IsNull() ? body : nullptr;
}

template <class T>
void Prune(std::vector<Ref<T>>& list)
{
    std::erase_if(list, [](const Ref<T>& ref) { return !ref.IsValid(); });
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world, const PhysicsWorldSettings& settings)
    : mWorld(world), mPhysics(settings)
{
    PerWorld<PhysicsSystem>::Attach(world, *this, "PhysicsSystem");
}

PhysicsSystem::~PhysicsSystem()
{
    PerWorld<PhysicsSystem>::Detach(mWorld, *this);
    // Components may outlive the system. With their handles nulled, a later OnDisable or OnDestroy
    // does nothing instead of using a handle into a world that is gone.
    for (const Ref<Collider>& ref : mColliders)
        if (Collider* c = ref.Get())
            c->mId = {};
    for (const Ref<Rigidbody>& ref : mBodies)
        if (Rigidbody* b = ref.Get())
            b->mId = {};
}

std::uint64_t PhysicsSystem::UserFor(const Object& component)
{
    return UserOf(component);
}

PhysicsSystem* PhysicsSystem::Of(const World& world)
{
    return PerWorld<PhysicsSystem>::Of(world);
}

Collider* PhysicsSystem::ColliderFromUser(std::uint64_t user) const
{
    return user ? Ref<Collider>::FromId(IdOf(user)).Get() : nullptr;
}

Rigidbody* PhysicsSystem::BodyFromUser(std::uint64_t user) const
{
    return user ? Ref<Rigidbody>::FromId(IdOf(user)).Get() : nullptr;
}

void PhysicsSystem::AddBody(Rigidbody& body)
{
    // Works on a copy: pose and user value are filled in from the transform and the object id,
    // while the component's own description stays as it was.
    BodyDesc desc = body.mDesc;
    desc.pose = WorldPose(body.GetTransform());
    desc.user = UserOf(body);
    // Has to be set before the children are walked, because NearestBody ignores a Rigidbody with a
    // null handle. The comparison with &body then leaves out colliders that ride on a closer
    // Rigidbody.
    body.mId = mPhysics.CreateBody(desc);
    // Marks the starting transform as handled, so the next SyncTransforms does not see it as a
    // change.
    body.mSyncedVersion = body.GetTransform().WorldVersion();
    mBodies.emplace_back(&body);
    // Colliders already awake below it move onto the new body.
    for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>(true))
        if (!collider->mId.IsNull() && NearestBody(*collider) == &body)
            SyncCollider(*collider);
}

void PhysicsSystem::RemoveBody(Rigidbody& body)
{
    if (body.mId.IsNull())
        return;
    const BodyId id = body.mId;
    // Cleared first, so that NearestBody cannot return this Rigidbody while its colliders are
    // synced again below.
    body.mId = {};
    // Its colliders go to the next body up, or become static.
    for (ColliderId c : mPhysics.GetBodyColliders(id))
        mPhysics.SetColliderBody(c, {}, mPhysics.GetColliderWorldPose(c));
    mPhysics.DestroyBody(id);
    std::erase_if(mBodies, [&](const Ref<Rigidbody>& ref) { return ref.Get() == &body || !ref.IsValid(); });
    // Visits all registered colliders without a body, not just those detached above; for the ones
    // that were static before, this is an ordinary sync.
    for (const Ref<Collider>& ref : mColliders)
        if (Collider* collider = ref.Get();
            collider && !collider->mId.IsNull() && mPhysics.GetColliderBody(collider->mId).IsNull())
            SyncCollider(*collider);
}

void PhysicsSystem::AddCollider(Collider& collider)
{
    ColliderDesc desc;
    desc.geometry = collider.Geometry();
    desc.isTrigger = collider.mIsTrigger;
    desc.enabled = false; // OnEnable switches it on
    desc.layer = collider.Owner().Layer();
    desc.user = UserOf(collider);
    desc.scale = collider.GetTransform().LossyScale();
    const Pose world = WorldPose(collider.GetTransform());
    desc.pose = world;
    if (Rigidbody* body = NearestBody(collider))
    {
        desc.body = body->mId;
        // The pose relative to the body: with the body at x = 10 and the object at x = 12, both
        // unrotated, the collider sits at x = 2.
        desc.pose = mPhysics.GetBodyPose(body->mId).Inverse() * world;
    }
    collider.mId = mPhysics.CreateCollider(desc);
    // Layer and version are recorded as created, so the sync before a step leaves the collider
    // alone until one of them changes.
    collider.mSyncedLayer = desc.layer;
    collider.mSyncedVersion = collider.GetTransform().WorldVersion();
    mColliders.emplace_back(&collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider)
{
    if (collider.mId.IsNull() || collider.mAdopted)
        return;
    mPhysics.DestroyCollider(collider.mId);
    collider.mId = {};
    // Also sweeps out refs whose component no longer exists.
    std::erase_if(mColliders,
                  [&](const Ref<Collider>& ref) { return ref.Get() == &collider || !ref.IsValid(); });
}

void PhysicsSystem::SetColliderActive(Collider& collider, bool active)
{
    if (collider.mId.IsNull() || collider.mAdopted)
        return;
    // Synced before it is switched on, so the collider goes live with the object's current pose,
    // layer and body rather than those of the last sync.
    if (active)
        SyncCollider(collider);
    mPhysics.SetColliderEnabled(collider.mId, active);
}

void PhysicsSystem::RefreshColliderGeometry(Collider& collider)
{
    if (collider.mId.IsNull() || collider.mAdopted)
        return;
    // Only shape and trigger flag go across here; pose, scale, layer and attachment are left to
    // SyncCollider.
    mPhysics.SetColliderGeometry(collider.mId, collider.Geometry());
    mPhysics.SetColliderTrigger(collider.mId, collider.mIsTrigger);
}

// Brings one collider up to its object: attachment, pose relative to the
// body (or the world), lossy scale and layer.
void PhysicsSystem::SyncCollider(Collider& collider)
{
    // A collider that answers for one the world made itself (a ragdoll limb)
    // is placed and layered by its maker.
    if (collider.mAdopted)
        return;
    const Transform& t = collider.GetTransform();
    collider.mSyncedVersion = t.WorldVersion();
    const int layer = collider.Owner().Layer();
    if (layer != collider.mSyncedLayer)
    {
        mPhysics.SetColliderLayer(collider.mId, layer);
        collider.mSyncedLayer = layer;
    }
    // The checks below compare with the world's own description, so a setter is called only where
    // something differs.
    const ColliderDesc& desc = mPhysics.GetColliderDesc(collider.mId);
    const glm::vec3 scale = t.LossyScale();
    if (glm::distance(scale, desc.scale) > 1e-6f)
        mPhysics.SetColliderScale(collider.mId, scale);
    Rigidbody* body = NearestBody(collider);
    const BodyId bodyId = body ? body->mId : BodyId{};
    const Pose world = WorldPose(t);
    const Pose pose = body ? mPhysics.GetBodyPose(bodyId).Inverse() * world : world;
    // A change of body carries the new relative pose with it, so no separate pose write follows.
    // If body and collider moved together, the relative pose is unchanged and Near skips the
    // write.
    if (bodyId != desc.body)
        mPhysics.SetColliderBody(collider.mId, bodyId, pose);
    else if (!Near(pose, desc.pose))
        mPhysics.SetColliderPose(collider.mId, pose);
}

// Run before each query so that a layer changed since the last step already counts for the layer
// mask. Poses are not synced here: a query finds colliders where the last sync or step left them.
void PhysicsSystem::SyncLayers()
{
    for (const Ref<Collider>& ref : mColliders)
    {
        Collider* c = ref.Get();
        if (c && !c->mId.IsNull() && c->Owner().Layer() != c->mSyncedLayer)
        {
            mPhysics.SetColliderLayer(c->mId, c->Owner().Layer());
            c->mSyncedLayer = c->Owner().Layer();
        }
    }
}

void PhysicsSystem::SyncTransforms()
{
    // Dropping dead refs first is what lets both loops below dereference Get() without a null
    // test.
    Prune(mBodies);
    Prune(mColliders);
    // Bodies first: a written transform is a teleport.
    for (const Ref<Rigidbody>& ref : mBodies)
    {
        Rigidbody& body = *ref.Get();
        const Transform& t = body.GetTransform();
        // An equal version means the transform was not written since the last sync or WriteBack,
        // so the simulated pose stands.
        if (body.mId.IsNull() || t.WorldVersion() == body.mSyncedVersion)
            continue;
        body.mSyncedVersion = t.WorldVersion();
        const Pose pose = WorldPose(t);
        // A new version need not mean a new pose, so the poses are compared before the body is
        // moved.
        if (!Near(pose, mPhysics.GetBodyPose(body.mId)))
            mPhysics.SetBodyPose(body.mId, pose);
    }
    // Colliders come second because SyncCollider derives their relative poses from GetBodyPose,
    // which must already include any teleport made above.
    for (const Ref<Collider>& ref : mColliders)
    {
        Collider& c = *ref.Get();
        if (c.mId.IsNull())
            continue;
        if (c.GetTransform().WorldVersion() != c.mSyncedVersion)
            SyncCollider(c);
        else if (c.Owner().Layer() != c.mSyncedLayer)
        {
            // Reached when the transform version is unchanged: a layer change is detected
            // separately and needs no full sync.
            mPhysics.SetColliderLayer(c.mId, c.Owner().Layer());
            c.mSyncedLayer = c.Owner().Layer();
        }
    }
}

void PhysicsSystem::WriteBack()
{
    for (const Ref<Rigidbody>& ref : mBodies)
    {
        Rigidbody* body = ref.Get();
        // Static and sleeping bodies are passed over, so their transforms are not written.
        if (body == nullptr || body->mId.IsNull() || body->mDesc.type == EBodyType::Static ||
            mPhysics.IsSleeping(body->mId))
            continue;
        Transform& t = body->GetTransform();
        const Pose pose = mPhysics.GetBodyPose(body->mId);
        if (!Near(pose, WorldPose(t)))
            t.SetPositionAndRotation(pose.position, pose.rotation);
        // Read after the write, since SetPositionAndRotation changes the version. Recording the
        // older one would make the next SyncTransforms treat the simulated pose as a change from
        // outside.
        body->mSyncedVersion = t.WorldVersion();
    }
}

// Needs no step length: it only brings the physics world up to date with the scene, and Step
// repeats this for transforms written in between.
void PhysicsSystem::PreStep(float)
{
    SyncTransforms();
}

void PhysicsSystem::Step(float stepSeconds)
{
    // Transforms written by FixedUpdate count for this step.
    SyncTransforms();
    mPhysics.Step(stepSeconds);
    WriteBack();
}

IPhysicsListener* PhysicsSystem::ListenerOf(Component& component)
{
    // Most components on a body are not listeners: which types are is
    // learnt once per type, so an event casts only the components that are.
    const std::type_index type(typeid(component));
    // The key is the component's dynamic type, so one answer holds for all instances of a class.
    // The cache keeps a yes or no rather than a pointer, because the listener pointer belongs to a
    // single instance.
    auto known = mListenerTypes.find(type);
    if (known == mListenerTypes.end())
        known = mListenerTypes.emplace(type, dynamic_cast<IPhysicsListener*>(&component) != nullptr).first;
    return known->second ? dynamic_cast<IPhysicsListener*>(&component) : nullptr;
}

void PhysicsSystem::DispatchContacts()
{
    // Taken into a local list before any handler runs, so handlers may change the physics world
    // without disturbing this loop.
    const std::vector<ContactEvent> events = mPhysics.TakeEvents();
    std::vector<std::pair<IPhysicsListener*, Component*>> listeners;
    std::array<ContactPoint, 4> flipped{};
    for (const ContactEvent& e : events)
    {
        // Resolved through the user values, because the collider ids in an event may no longer be
        // valid once a collider was removed.
        Collider* a = ColliderFromUser(e.userA);
        Collider* b = ColliderFromUser(e.userB);
        // Each event is told from both sides: first to the objects of a with b as the other, then
        // the reverse.
        for (int side = 0; side < 2; ++side)
        {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // A destroyed collider has nobody to notify, but the surviving side still gets its
            // exit, with other being null.
            if (self == nullptr)
                continue;
            // Listeners are gathered before the first callback, so a handler that adds a component
            // does not alter the list being walked.
            listeners.clear();
            auto gather = [&](GameObject& object)
            {
                for (const auto& component : object.Components())
                    if (IPhysicsListener* listener = ListenerOf(*component))
                        listeners.emplace_back(listener, component.get());
            };
            gather(self->Owner());
            // The body may have been destroyed since the step. The user value is then 0,
            // BodyFromUser gives null, and only the collider's own object is asked.
            Rigidbody* selfBody =
                BodyFromUser(side == 0 ? mPhysics.IsValid(e.bodyA) ? mPhysics.GetBodyUser(e.bodyA) : 0
                             : mPhysics.IsValid(e.bodyB) ? mPhysics.GetBodyUser(e.bodyB)
                                                         : 0);
            // When body and collider share an object its components are already in the list;
            // gathering again would call each listener twice.
            if (selfBody && &selfBody->Owner() != &self->Owner())
                gather(selfBody->Owner());
            if (listeners.empty())
                continue;
            Collision collision;
            collision.collider = other;
            collision.gameObject = other ? &other->Owner() : nullptr;
            collision.rigidbody = other ? other->AttachedRigidbody() : nullptr;
            collision.impulse = e.impulse;
            if (side == 0)
            {
                collision.contacts = std::span<const ContactPoint>(e.points.data(), e.pointCount);
            }
            else
            {
                for (std::uint8_t i = 0; i < e.pointCount; ++i)
                {
                    // Stored normals point from b towards a, which suits side 0. For b they are
                    // negated in a copy, so (0, 1, 0) becomes (0, -1, 0) and again points towards
                    // the receiver.
                    flipped[i] = e.points[i];
                    flipped[i].normal = -flipped[i].normal;
                }
                // The span refers to a buffer that later events overwrite, so a handler that wants
                // to keep the points has to copy them.
                collision.contacts = std::span<const ContactPoint>(flipped.data(), e.pointCount);
            }
            for (const auto& [listener, component] : listeners)
            {
                // Tested right before the call, as an earlier handler may have disabled this
                // component.
                if (!component->IsActiveAndEnabled())
                    continue;
                switch (e.kind)
                {
                case EContactKind::TriggerEnter:
                    // Enter and stay pass a reference, so they are dropped when the other collider
                    // is gone; exit passes a pointer and may hand on null.
                    if (other)
                        listener->OnTriggerEnter(*other);
                    break;
                case EContactKind::TriggerStay:
                    if (other)
                        listener->OnTriggerStay(*other);
                    break;
                case EContactKind::TriggerExit:
                    listener->OnTriggerExit(other);
                    break;
                case EContactKind::CollisionEnter:
                    listener->OnCollisionEnter(collision);
                    break;
                case EContactKind::CollisionStay:
                    listener->OnCollisionStay(collision);
                    break;
                case EContactKind::CollisionExit:
                    listener->OnCollisionExit(collision);
                    break;
                }
            }
        }
    }
}

PhysicsSystem::Hit PhysicsSystem::ToHit(const RaycastHit& raw) const
{
    Hit hit;
    hit.collider = ColliderFromUser(raw.user);
    // Without a valid body, as with a static collider, the hit has a null rigidbody.
    hit.rigidbody = mPhysics.IsValid(raw.body) ? BodyFromUser(mPhysics.GetBodyUser(raw.body)) : nullptr;
    hit.point = raw.point;
    hit.normal = raw.normal;
    hit.distance = raw.distance;
    return hit;
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Hit& hit,
                            std::uint32_t layerMask, EQueryTriggers triggers)
{
    SyncLayers();
    RaycastHit raw;
    // On a miss the caller's hit is left untouched.
    if (!mPhysics.Raycast(origin, direction, maxDistance, raw, {layerMask, triggers}))
        return false;
    hit = ToHit(raw);
    return true;
}

void PhysicsSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               std::vector<Hit>& hits, std::uint32_t layerMask, EQueryTriggers triggers)
{
    SyncLayers();
    hits.clear();
    // mRawHits is a member buffer shared with SphereCastAll, so these two calls must not overlap
    // on one system.
    mPhysics.RaycastAll(origin, direction, maxDistance, mRawHits, {layerMask, triggers});
    for (const RaycastHit& raw : mRawHits)
        hits.push_back(ToHit(raw));
}

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               float maxDistance, Hit& hit, std::uint32_t layerMask, EQueryTriggers triggers)
{
    SyncLayers();
    RaycastHit raw;
    if (!mPhysics.SphereCast(origin, radius, direction, maxDistance, raw, {layerMask, triggers}))
        return false;
    hit = ToHit(raw);
    return true;
}

void PhysicsSystem::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  float maxDistance, std::vector<Hit>& hits, std::uint32_t layerMask,
                                  EQueryTriggers triggers)
{
    SyncLayers();
    hits.clear();
    mPhysics.SphereCastAll(origin, radius, direction, maxDistance, mRawHits, {layerMask, triggers});
    for (const RaycastHit& raw : mRawHits)
        hits.push_back(ToHit(raw));
}

void PhysicsSystem::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& colliders,
                                  std::uint32_t layerMask, EQueryTriggers triggers)
{
    SyncLayers();
    colliders.clear();
    mPhysics.OverlapSphere(centre, radius, mRawOverlaps, {layerMask, triggers});
    // Overlaps that lead to no live collider component are left out, so the list holds no nulls.
    // The hits of the ray and sphere casts, by contrast, can carry a null collider.
    for (const OverlapHit& raw : mRawOverlaps)
        if (Collider* c = ColliderFromUser(raw.user))
            colliders.push_back(c);
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    // Both colliders need a world handle, which they get in Awake; otherwise the call changes
    // nothing.
    if (VL_VERIFY(!a.mId.IsNull() && !b.mId.IsNull(),
                  "PhysicsSystem::IgnoreCollision: a collider is not awake"))
        mPhysics.IgnoreCollision(a.mId, b.mId, ignore);
}

} // namespace Engine
