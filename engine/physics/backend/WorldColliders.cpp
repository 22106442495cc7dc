// Colliders: Bullet shapes from our geometry and scale, own objects for
// triggers and static colliders, and the per-collider filter.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Engine::PhysicsDetail
{

namespace
{

// Turns collider descriptions into Bullet shapes and keeps the world in line as they change. A
// collider is carried either by its own btCollisionObject (inWorld) or as part of its body's shape
// (inBodyShape). A change of shape or flags is stored in desc and then goes through Reshape, which
// takes the carrier out of the world, swaps the shape if asked and puts the carrier back. Layer
// and ignore changes go through RefreshPairs instead, so that unaffected contacts survive.
// cMinExtent is the floor for half extents and radii, which keeps zero sizes away from Bullet.
constexpr float cMinExtent = 1e-4f;

float MaxAbs(float a, float b)
{
    return std::max(std::abs(a), std::abs(b));
}

// Bakes size and scale into the shape, so a change to either needs a new one. The centre offset
// and the pose are not part of it; they enter through shapeFrame.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, const glm::vec3& scale)
{
    switch (g.shape)
    {
    case EColliderShape::Box:
    {
        // The absolute value makes a mirroring scale harmless to the extents. Size (2, 0, 4) with
        // scale (1, 1, -1) becomes half extents (1, 0, 2), and the flat axis is then raised to
        // 0.0001.
        const glm::vec3 half = glm::max(glm::abs(g.size * scale) * 0.5f, glm::vec3(cMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet rounds box edges by the margin; keep it small for thin boxes.
        const float smallest = std::min({half.x, half.y, half.z});
        // A smallest half extent of 0.01 gets a margin of 0.005; from 0.08 upwards the cap of 0.04
        // applies.
        box->setMargin(std::min(0.04f, smallest * 0.5f));
        return box;
    }
    case EColliderShape::Sphere:
    {
        // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 under
        // scale (1, 3, -2) gives 1.5.
        const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return std::make_unique<btSphereShape>(std::max(g.radius * s, cMinExtent));
    }
    case EColliderShape::Capsule:
    {
        float along = 1.0f;
        float across = 1.0f;
        // The scale along the capsule's axis stretches its height. The larger of the two others
        // widens the radius, as the cross-section has to stay round.
        switch (g.axis)
        {
        case EAxis::X:
            along = std::abs(scale.x);
            across = MaxAbs(scale.y, scale.z);
            break;
        case EAxis::Y:
            along = std::abs(scale.y);
            across = MaxAbs(scale.x, scale.z);
            break;
        case EAxis::Z:
            along = std::abs(scale.z);
            across = MaxAbs(scale.x, scale.y);
            break;
        }
        // The radius comes first because the caps take their share of the height. Height 2 and
        // radius 0.5 unscaled leave a cylinder of 1. Scaled by 2 across, the radius is 1 and the
        // cylinder 0, so the capsule ends as a sphere; a negative rest is clamped to 0 as well.
        const float radius = std::max(g.radius * across, cMinExtent);
        // Our height is the full height; Bullet's is the cylinder between the caps.
        const float cylinder = std::max(g.height * along - 2.0f * radius, 0.0f);
        switch (g.axis)
        {
        case EAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case EAxis::Y:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        case EAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        }
    }
    }
    // Reached for a shape or axis value outside the cases above. BuildShape dereferences the
    // result, so it must not be null.
    return std::make_unique<btSphereShape>(0.5f);
}

// Zero box sizes and a zero capsule height pass, since MakeShape copes with them, but a radius has
// to be above zero. NaN fails these comparisons and is refused too.
bool GeometryIsValid(const ColliderGeometry& g)
{
    if (g.shape == EColliderShape::Box)
        return g.size.x >= 0.0f && g.size.y >= 0.0f && g.size.z >= 0.0f;
    return g.radius > 0.0f && (g.shape != EColliderShape::Capsule || g.height >= 0.0f);
}

} // namespace

// The smaller index goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 in the upper 32 bits and 7 in the lower. The key holds bare indices,
// hence DestroyCollider must purge the keys of a collider that goes away.
std::uint64_t WorldImpl::PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// Both indices must belong to existing colliders. The layer matrix is asked first, and an empty
// ignore set saves the lookup.
bool WorldImpl::CollidersMayTouch(std::uint32_t a, std::uint32_t b) const
{
    const ColliderRecord& ca = colliders.At(a);
    const ColliderRecord& cb = colliders.At(b);
    if (!settings.collisionMatrix.Collides(ca.desc.layer, cb.desc.layer))
        return false;
    return ignoredPairs.empty() || ignoredPairs.find(PairKey(a, b)) == ignoredPairs.end();
}

// Needs c.object to exist already. The assignment frees the previous shape, so a caller replacing
// a shape still in use must move it out first, as Reshape does. The user index lets
// ResolveCollider map a child of a compound shape back to its collider.
void WorldImpl::BuildShape(std::uint32_t colliderIndex)
{
    ColliderRecord& c = colliders.At(colliderIndex);
    c.shape = MakeShape(c.desc.geometry, c.desc.scale);
    c.shape->setUserIndex(static_cast<int>(colliderIndex));
    c.shape->setUserPointer(this);
    c.object->setCollisionShape(c.shape.get());
}

int WorldImpl::ObjectFlagsFor(const ColliderRecord& c) const
{
    int flags = c.desc.isTrigger ? cObjTrigger : 0;
    const BodyRecord* body = bodies.Get(c.desc.body);
    // A collider without a body takes part in detection but is neither movable nor dynamic.
    if (body == nullptr)
        return flags | cObjDetect;
    if (body->desc.detectCollisions)
        flags |= cObjDetect;
    if (body->desc.type != EBodyType::Static)
        flags |= cObjMovable;
    if (body->desc.type == EBodyType::Dynamic)
        flags |= cObjDynamic;
    return flags;
}

void WorldImpl::PlaceStandalone(ColliderRecord& c, const Pose& frame)
{
    c.object->setWorldTransform(ToBt(frame));
    // The bounds are refreshed by hand because Bullet leaves out sleeping objects when it updates
    // bounds during a step; queries and pairs would otherwise use the old place.
    if (c.inWorld)
        bt->world->updateSingleAabb(c.object.get());
}

// Gives the collider's own object its full state and enters it into the world. Everything is set
// before addCollisionObject, which computes the first bounds from the shape and transform. A
// second call while inWorld is set does nothing.
void WorldImpl::AddStandalone(std::uint32_t colliderIndex)
{
    ColliderRecord& c = colliders.At(colliderIndex);
    if (c.inWorld)
        return;
    const BodyRecord* body = bodies.Get(c.desc.body);
    // The centre is scaled by hand, since the shape knows nothing of it, and the pose then rotates
    // it. Centre (0, 1, 0) with scale (1, 2, 1) sits 2 units up the collider's own Y axis.
    c.shapeFrame = c.desc.pose * Pose{c.desc.geometry.centre * c.desc.scale, {1, 0, 0, 0}};
    const bool movable = body != nullptr && body->desc.type != EBodyType::Static;
    int flags = movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.desc.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.shape.get());
    object.setCollisionFlags(flags);
    object.setUserIndex(static_cast<int>(colliderIndex));
    // Tells WakeBodyOf and CollidersCarriedBy which body the object rides on; -1 means none.
    object.setUserIndex2(body ? static_cast<int>(c.desc.body.index) : -1);
    object.setUserIndex3(ObjectFlagsFor(c));
    object.setFriction(c.desc.friction);
    object.setRestitution(c.desc.restitution);
    const Pose frame = body ? BodyOrigin(*body) * c.shapeFrame : c.shapeFrame;
    object.setWorldTransform(ToBt(frame));
    // Fixed objects sleep: Bullet then skips their bounds each step and the
    // pairs of two sleepers. Objects riding on moving bodies mirror them.
    object.forceActivationState(movable && body->rigid->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
    // Group 1 with a full mask lets Bullet's own filter pass these objects among themselves, so
    // layers and ignored pairs are not expressed here.
    bt->world->addCollisionObject(&object, 1, -1);
    c.inWorld = true;
}

void WorldImpl::RemoveStandalone(ColliderRecord& c)
{
    if (!c.inWorld)
        return;
    bt->world->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

// Finds the Bullet object that stands for the collider: its own, or the rigid body whose shape
// contains it. Null means that neither is in the world, as for a disabled collider without a body.
btCollisionObject* WorldImpl::ObjectCarrying(std::uint32_t colliderIndex) const
{
    const ColliderRecord& c = colliders.At(colliderIndex);
    if (c.inWorld)
        return c.object.get();
    if (c.inBodyShape)
    {
        const BodyRecord& body = bodies.At(c.desc.body.index);
        return body.inWorld ? body.rigid.get() : nullptr;
    }
    return nullptr;
}

// The reverse of ObjectCarrying. One rigid body may carry many colliders, so the answer is a list,
// and out is cleared before it is filled.
void WorldImpl::CollidersCarriedBy(const btCollisionObject* object, std::vector<std::uint32_t>& out) const
{
    out.clear();
    const int bodyIndex = object->getUserIndex2();
    if (bodyIndex >= 0)
    {
        const BodyRecord& body = bodies.At(static_cast<std::uint32_t>(bodyIndex));
        // An object riding on a body has a body index too, so the pointer has to be compared.
        // Without that test a trigger on a body would be taken for all the solid parts of that
        // body.
        if (body.rigid.get() == object)
        {
            for (std::uint32_t ci : body.colliders)
                if (colliders.At(ci).inBodyShape)
                    out.push_back(ci);
            return;
        }
    }
    if (object->getUserIndex() >= 0)
        out.push_back(static_cast<std::uint32_t>(object->getUserIndex()));
}

void WorldImpl::WakeBodyOf(const btCollisionObject* object)
{
    const int bodyIndex = object->getUserIndex2();
    if (bodyIndex < 0)
        return;
    BodyRecord& body = bodies.At(static_cast<std::uint32_t>(bodyIndex));
    if (body.inWorld && body.desc.type == EBodyType::Dynamic)
        body.rigid->activate(true);
}

// Drops the cached contacts of the broadphase pairs for which changed returns true, so that the
// filter is asked again. cNone as the index means every pair in the world; otherwise just those of
// the object carrying that collider. The callback may get its two indices in either order.
void WorldImpl::RefreshPairs(std::uint32_t colliderIndex, const PairChanged& changed)
{
    btCollisionObject* object = colliderIndex == cNone ? nullptr : ObjectCarrying(colliderIndex);
    // Without a broadphase handle the object has no pairs, so there is nothing to redo.
    if (colliderIndex != cNone && (object == nullptr || object->getBroadphaseHandle() == nullptr))
        return;
    const btBroadphaseProxy* proxy = object ? object->getBroadphaseHandle() : nullptr;
    btOverlappingPairCache* cache = bt->broadphase->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    std::vector<std::uint32_t> mine;
    std::vector<std::uint32_t> theirs;
    // Walking by index works because cleaning a pair frees its algorithm and manifolds but leaves
    // the pair itself in the array.
    for (int i = 0; i < pairs.size(); ++i)
    {
        btBroadphasePair& pair = pairs[i];
        if (proxy && pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy)
            continue;
        const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (first == nullptr || second == nullptr)
            continue;
        CollidersCarriedBy(first, mine);
        CollidersCarriedBy(second, theirs);
        bool any = false;
        // Bullet keeps one pair for two whole bodies, so a single changed collider pair among
        // their parts is enough to redo all of it.
        for (std::uint32_t a : mine)
            for (std::uint32_t b : theirs)
                any = any || changed(a, b);
        if (!any)
            continue;
        // A fresh manifold is computed only while one of the two is awake:
        // Bullet skips pairs of sleeping and static objects, so the bodies
        // are woken, or the pair would read as ended for as long as they sleep.
        cache->cleanOverlappingPair(pair, bt->dispatcher.get());
        WakeBodyOf(first);
        WakeBodyOf(second);
    }
}

// Covers the rigid body and the objects riding on it, as each has its own broadphase proxy.
// Nothing is woken here; SetDetectCollisions does that itself when it needs new contacts.
void WorldImpl::InvalidateBodyContacts(BodyRecord& body)
{
    auto* cache = bt->broadphase->getOverlappingPairCache();
    if (body.inWorld && body.rigid->getBroadphaseHandle())
        cache->cleanProxyFromPairs(body.rigid->getBroadphaseHandle(), bt->dispatcher.get());
    for (std::uint32_t ci : body.colliders)
    {
        ColliderRecord& c = colliders.At(ci);
        if (c.inWorld && c.object->getBroadphaseHandle())
            cache->cleanProxyFromPairs(c.object->getBroadphaseHandle(), bt->dispatcher.get());
    }
}

// Rebuilds whatever carries the collider after its shape or flags changed.
// The old shape stays alive until Bullet no longer refers to it.
void WorldImpl::Reshape(std::uint32_t colliderIndex, bool newShape)
{
    ColliderRecord& c = colliders.At(colliderIndex);
    std::unique_ptr<btCollisionShape> old;
    // Both possible carriers leave the world before the shape is touched, since Bullet may still
    // reach it through either one.
    RemoveStandalone(c);
    BodyRecord* body = bodies.Get(c.desc.body);
    if (body)
        RemoveBodyFromWorld(*body);
    if (newShape)
    {
        // Held in a local until the function returns, that is, until the rebuild below has
        // switched to the new shape.
        old = std::move(c.shape);
        BuildShape(colliderIndex);
    }
    // With a body, the rebuild settles how the collider is carried; enabled is tested here just
    // for a collider standing alone.
    if (body)
        RebuildBody(c.desc.body.index, BodyOrigin(*body));
    else if (c.desc.enabled)
        AddStandalone(colliderIndex);
}

} // namespace Engine::PhysicsDetail

namespace Engine
{

using namespace PhysicsDetail;

// All checks come before anything is created, so a failure returns a null handle and leaves the
// world unchanged. The slot is created before the shape, because BuildShape stores the slot's
// index in it.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc)
{
    WorldImpl& w = *mImpl;
    if (!VL_VERIFY(!w.stepping, "PhysicsWorld::CreateCollider: not while the world steps"))
        return {};
    if (!VL_VERIFY(desc.layer >= 0 && desc.layer < cLayerCount,
                   "PhysicsWorld::CreateCollider: layer {} is not 0..31", desc.layer))
        return {};
    if (!VL_VERIFY(GeometryIsValid(desc.geometry),
                   "PhysicsWorld::CreateCollider: sizes must not be negative and radii must be positive"))
        return {};
    if (!desc.body.IsNull() && w.Body(desc.body, "CreateCollider") == nullptr)
        return {};
    ColliderRecord record;
    record.desc = desc;
    record.desc.pose.rotation = glm::normalize(desc.pose.rotation);
    // Serials grow with each creation. The contact code orders pairs by them, which gives an order
    // that does not depend on slot indices.
    record.serial = w.nextSerial++;
    record.object = std::make_unique<btCollisionObject>();
    const ColliderId id = w.colliders.Create<ColliderTag>(std::move(record));
    w.BuildShape(id.index);
    if (BodyRecord* body = w.bodies.Get(desc.body))
    {
        // The list must hold the collider before the rebuild, which works from the body's record.
        body->colliders.push_back(id.index);
        w.RebuildBody(desc.body.index, w.BodyOrigin(*body));
    }
    else if (desc.enabled)
    {
        w.AddStandalone(id.index);
    }
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id)
{
    WorldImpl& w = *mImpl;
    ColliderRecord* c = w.Collider(id, "DestroyCollider");
    if (c == nullptr || !VL_VERIFY(!w.stepping, "PhysicsWorld::DestroyCollider: not while the world steps"))
        return;
    // Has to run while the record exists, because MakeEvent reads it. The exits are queued and
    // delivered with the next collected events.
    w.EndContactsOf(id.index);
    w.RemoveStandalone(*c);
    if (BodyRecord* body = w.bodies.Get(c->desc.body))
    {
        // The origin is taken while the body is still whole, then the body leaves the world, loses
        // the collider and is rebuilt at that same origin.
        const Pose origin = w.BodyOrigin(*body);
        w.RemoveBodyFromWorld(*body);
        std::erase(body->colliders, id.index);
        w.RebuildBody(c->desc.body.index, origin);
    }
    // A later collider given the same index would otherwise inherit these ignored pairs.
    std::erase_if(w.ignoredPairs, [&](std::uint64_t key)
                  { return (key >> 32) == id.index || (key & 0xffffffffu) == id.index; });
    // Comes last: it ends the life of the shape and object, which the world and the body must have
    // let go of by now.
    w.colliders.Destroy(id);
}

bool PhysicsWorld::IsValid(ColliderId id) const
{
    return mImpl->colliders.IsLive(id);
}

// A bad handle yields a shared default description. Otherwise the reference points into the live
// record, so later setters show through it and it must not be kept beyond the collider's life.
const ColliderDesc& PhysicsWorld::GetColliderDesc(ColliderId id) const
{
    static const ColliderDesc cNoDesc{};
    const ColliderRecord* c = mImpl->Collider(id, "GetColliderDesc");
    return c ? c->desc : cNoDesc;
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const
{
    const ColliderRecord* c = mImpl->Collider(id, "GetColliderBody");
    return c ? c->desc.body : BodyId{};
}

// A null bodyId detaches the collider, and pose is then read in world space instead of relative to
// the body.
void PhysicsWorld::SetColliderBody(ColliderId id, BodyId bodyId, const Pose& pose)
{
    WorldImpl& w = *mImpl;
    ColliderRecord* c = w.Collider(id, "SetColliderBody");
    if (c == nullptr || (!bodyId.IsNull() && w.Body(bodyId, "SetColliderBody") == nullptr))
        return;
    w.RemoveStandalone(*c);
    if (BodyRecord* old = w.bodies.Get(c->desc.body))
    {
        const Pose origin = w.BodyOrigin(*old);
        w.RemoveBodyFromWorld(*old);
        std::erase(old->colliders, id.index);
        // Cleared because the collider is no longer part of the old body's shape; left set,
        // ObjectCarrying would go on answering with a body's rigid.
        c->inBodyShape = false;
        w.RebuildBody(c->desc.body.index, origin);
    }
    // Looked up again after the rebuild instead of relying on the earlier pointer.
    c = w.colliders.Get(id);
    c->desc.body = bodyId;
    c->desc.pose = Pose{pose.position, glm::normalize(pose.rotation)};
    c->object->setUserIndex2(bodyId.IsNull() ? -1 : static_cast<int>(bodyId.index));
    if (BodyRecord* body = w.bodies.Get(bodyId))
    {
        body->colliders.push_back(id.index);
        w.RebuildBody(bodyId.index, w.BodyOrigin(*body));
    }
    else if (c->desc.enabled)
    {
        w.AddStandalone(id.index);
    }
}

void PhysicsWorld::SetColliderGeometry(ColliderId id, const ColliderGeometry& geometry)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderGeometry");
    if (c == nullptr || !VL_VERIFY(GeometryIsValid(geometry), "PhysicsWorld::SetColliderGeometry: bad sizes"))
        return;
    c->desc.geometry = geometry;
    mImpl->Reshape(id.index, true);
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose)
{
    WorldImpl& w = *mImpl;
    ColliderRecord* c = w.Collider(id, "SetColliderPose");
    if (c == nullptr)
        return;
    c->desc.pose = Pose{pose.position, glm::normalize(pose.rotation)};
    const BodyRecord* body = w.bodies.Get(c->desc.body);
    // A collider with its own object can simply be moved, and its contacts stay cached. Inside a
    // body's shape the child's placement is fixed at build time, so the body is rebuilt, though
    // with the same shape.
    if (body == nullptr || !c->inBodyShape)
    {
        c->shapeFrame = c->desc.pose * Pose{c->desc.geometry.centre * c->desc.scale, {1, 0, 0, 0}};
        w.PlaceStandalone(*c, body ? w.BodyOrigin(*body) * c->shapeFrame : c->shapeFrame);
        return;
    }
    w.Reshape(id.index, false);
}

void PhysicsWorld::SetColliderScale(ColliderId id, const glm::vec3& scale)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderScale");
    if (c == nullptr || c->desc.scale == scale)
        return;
    // Compared exactly above, so setting the same scale again costs no rebuild. The new scale also
    // moves a non-zero centre, which is why the carrier has to be redone along with the shape.
    c->desc.scale = scale;
    mImpl->Reshape(id.index, true);
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderTrigger");
    if (c == nullptr || c->desc.isTrigger == isTrigger)
        return;
    // What it touched as a trigger it no longer touches that way.
    mImpl->EndContactsOf(id.index);
    // Flipped after the exits are made: MakeEvent reads isTrigger to name the trigger first.
    c->desc.isTrigger = isTrigger;
    mImpl->Reshape(id.index, false);
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderEnabled");
    if (c == nullptr || c->desc.enabled == enabled)
        return;
    // The exits are queued while the collider still counts as enabled. Enabling needs no
    // counterpart, as the next step finds the new contacts.
    if (!enabled)
        mImpl->EndContactsOf(id.index);
    c->desc.enabled = enabled;
    mImpl->Reshape(id.index, false);
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderLayer");
    if (c == nullptr || !VL_VERIFY(layer >= 0 && layer < cLayerCount,
                                   "PhysicsWorld::SetColliderLayer: layer {} is not 0..31", layer))
        return;
    if (c->desc.layer == layer)
        return;
    WorldImpl& w = *mImpl;
    const int before = c->desc.layer;
    // Only the pairs whose collide-or-not answer changes are redone: wiping
    // the others would end contacts that go on (a sleeping body's contacts
    // are not found again until it wakes).
    auto touches = [&w](int layerA, int layerB, std::uint32_t a, std::uint32_t b)
    {
        // Takes the layers as arguments, unlike CollidersMayTouch, which reads the stored one;
        // that way the old and new answers can be compared.
        return w.settings.collisionMatrix.Collides(layerA, layerB) &&
               (w.ignoredPairs.empty() || !w.ignoredPairs.contains(WorldImpl::PairKey(a, b)));
    };
    auto changed = [&](std::uint32_t a, std::uint32_t b)
    {
        if (a != id.index && b != id.index)
            return false;
        const std::uint32_t other = a == id.index ? b : a;
        const int otherLayer = w.colliders.At(other).desc.layer;
        // An ignored pair answers false both times and is left alone, whatever the matrix says. A
        // pair going from colliding to not colliding, or back, is redone.
        return touches(before, otherLayer, id.index, other) != touches(layer, otherLayer, id.index, other);
    };
    c->desc.layer = layer;
    w.RefreshPairs(id.index, changed);
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, float friction, float restitution)
{
    WorldImpl& w = *mImpl;
    ColliderRecord* c = w.Collider(id, "SetColliderMaterial");
    if (c == nullptr)
        return;
    c->desc.friction = friction;
    c->desc.restitution = restitution;
    c->object->setFriction(friction);
    c->object->setRestitution(restitution);
    // A collider inside a body's shape is not represented by its own object, so the values set
    // above have no effect there and the body is rebuilt.
    if (c->inBodyShape)
        w.Reshape(id.index, false);
}

std::uint64_t PhysicsWorld::GetColliderUser(ColliderId id) const
{
    const ColliderRecord* c = mImpl->Collider(id, "GetColliderUser");
    return c ? c->desc.user : 0;
}

void PhysicsWorld::SetColliderUser(ColliderId id, std::uint64_t user)
{
    ColliderRecord* c = mImpl->Collider(id, "SetColliderUser");
    if (c)
        c->desc.user = user;
}

// Leaves out the geometry's centre offset, unlike GetColliderWorldBounds, which includes it.
Pose PhysicsWorld::GetColliderWorldPose(ColliderId id) const
{
    const WorldImpl& w = *mImpl;
    const ColliderRecord* c = w.Collider(id, "GetColliderWorldPose");
    if (c == nullptr)
        return {};
    const BodyRecord* body = w.bodies.Get(c->desc.body);
    return body ? w.BodyOrigin(*body) * c->desc.pose : c->desc.pose;
}

Aabb PhysicsWorld::GetColliderWorldBounds(ColliderId id) const
{
    const WorldImpl& w = *mImpl;
    const ColliderRecord* c = w.Collider(id, "GetColliderWorldBounds");
    if (c == nullptr)
        return {};
    const BodyRecord* body = w.bodies.Get(c->desc.body);
    const Pose origin = body ? w.BodyOrigin(*body) : Pose{};
    const Pose frame = origin * c->desc.pose * Pose{c->desc.geometry.centre * c->desc.scale, {1, 0, 0, 0}};
    // A disabled collider gets an empty box at its centre. For the rest the box is computed from
    // the present pose, not taken from the broadphase, so it is right even before the next step.
    if (!c->desc.enabled)
        return {frame.position, frame.position};
    btVector3 min, max;
    c->shape->getAabb(ToBt(frame), min, max);
    return {ToGlm(min), ToGlm(max)};
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore)
{
    WorldImpl& w = *mImpl;
    if (w.Collider(a, "IgnoreCollision") == nullptr || w.Collider(b, "IgnoreCollision") == nullptr)
        return;
    if (!VL_VERIFY(a != b, "PhysicsWorld::IgnoreCollision: a collider cannot ignore itself"))
        return;
    const std::uint64_t key = WorldImpl::PairKey(a.index, b.index);
    // True just when the set really changed, so repeating a call does not disturb contacts.
    const bool changed = ignore ? w.ignoredPairs.insert(key).second : w.ignoredPairs.erase(key) > 0;
    if (changed)
        w.RefreshPairs(a.index, [&](std::uint32_t x, std::uint32_t y)
                       { return (x == a.index && y == b.index) || (x == b.index && y == a.index); });
}

// Asks IsLive directly, so a dead handle simply gives false. The order of a and b does not matter.
bool PhysicsWorld::IsCollisionIgnored(ColliderId a, ColliderId b) const
{
    const WorldImpl& w = *mImpl;
    if (!w.colliders.IsLive(a) || !w.colliders.IsLive(b))
        return false;
    return w.ignoredPairs.count(WorldImpl::PairKey(a.index, b.index)) > 0;
}

} // namespace Engine
