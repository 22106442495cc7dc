// Ray casts, sphere casts and sphere overlaps, filtered per query by layer
// mask and trigger switch, ordered by distance.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Assert.h"
#include "engine/physics/backend/WorldImpl.h"

#include <algorithm>

namespace Engine::PhysicsDetail
{

namespace
{

// Rays and sweeps longer than this are cut (Bullet needs finite segments).
constexpr float cMaxQueryDistance = 10000.0f;
// A sphere touching a surface within this distance counts as overlapping it.
constexpr float cOverlapSlop = 1e-4f;

// One hit while a query is still running. The meaning of distance changes on the way: rays and
// sweeps first store the fraction of the path (0 to 1), overlaps the signed contact distance, and
// the query turns either into world units before it hands out results.
struct Candidate
{
    std::uint32_t collider = cNone;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The filter state of one query, shared by the three collectors. It refers to the world and to the
// caller's filter, so it must not outlive the call that built it; triggers is the answer of
// HitsTriggers, worked out once instead of per object.
struct QueryContext
{
    const WorldImpl& world;
    const QueryFilter& filter;
    bool triggers;

    // Objects carrying one collider are filtered before the narrow phase;
    // compound bodies per child when a hit is reported.
    bool ObjectWanted(const btBroadphaseProxy* proxy) const
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == nullptr || (object->getUserIndex3() & cObjNoShape))
            return false;
        const int own = object->getUserIndex();
        // A negative index names no single collider, so the object has to pass here; rejecting it
        // would lose all its children before one could be looked at.
        return own < 0 || world.AcceptForQuery(static_cast<std::uint32_t>(own), filter, triggers);
    }
    // Maps a hit to its collider index and applies the filter again, since an object let through
    // by ObjectWanted may still have an unwanted child. cNone tells the collector to ignore the
    // hit.
    std::uint32_t Accept(const btCollisionObject* object, int child) const
    {
        const std::uint32_t collider = world.ResolveCollider(object, child);
        if (collider == cNone || !world.AcceptForQuery(collider, filter, triggers))
            return cNone;
        return collider;
    }
};

// Both collectors keep every hit for the all-hits queries, else only the
// nearest so far (and let Bullet clip the rest of the path behind it).
btScalar Keep(const Candidate& hit, bool all, std::vector<Candidate>& out, btScalar& closest,
              btScalar fraction)
{
    // The closest fraction stays as it was, so Bullet goes on reporting hits along the whole path.
    // They arrive unsorted; the callers order them afterwards.
    if (all)
    {
        out.push_back(hit);
        return closest;
    }
    // Overwriting without a comparison relies on Bullet not reporting hits beyond closest: after a
    // hit at 0.6, one at 0.8 no longer arrives, and one at 0.3 replaces it.
    if (out.empty())
        out.push_back(hit);
    else
        out[0] = hit;
    // This reference is the collector's m_closestHitFraction, so the write is what shortens the
    // rest of the search.
    closest = fraction;
    return closest;
}

// Turns Bullet's ray hits into candidates. It keeps both ends of the segment because Bullet
// reports a ray hit only as a fraction between them.
class RayCollector final : public btCollisionWorld::RayResultCallback
{
public:
    RayCollector(const QueryContext& context, bool all, const btVector3& from, const btVector3& to,
                 std::vector<Candidate>& out)
        : mContext(context), mAll(all), mFrom(from), mTo(to), mOut(out)
    {
    }

    // Replaces Bullet's own group and mask test instead of adding to it, so broadphase groups have
    // no say in queries. The other two collectors do the same.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mContext.ObjectWanted(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info, -1
        // is passed on in its place.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const std::uint32_t collider = mContext.Accept(result.m_collisionObject, child);
        // Returning the unchanged fraction keeps the path behind a rejected hit open: a
        // filtered-out child at 0.2 must not hide a wanted collider at 0.5.
        if (collider == cNone)
            return m_closestHitFraction;
        // Only the rotation is applied, as a normal is a direction and must not pick up the
        // object's position.
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        Candidate hit;
        hit.collider = collider;
        hit.point = ToGlm(mFrom.lerp(mTo, result.m_hitFraction));
        hit.normal = ToGlm(normal.safeNormalize());
        hit.distance = result.m_hitFraction; // scaled by the caller
        m_collisionObject = result.m_collisionObject;
        return Keep(hit, mAll, mOut, m_closestHitFraction, result.m_hitFraction);
    }

private:
    const QueryContext& mContext;
    bool mAll;
    btVector3 mFrom;
    btVector3 mTo;
    std::vector<Candidate>& mOut;
};

// The counterpart of RayCollector for a moving sphere. It needs no path ends because Bullet
// supplies the contact point itself; SphereCastImpl scales the fractions to distances.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback
{
public:
    SweepCollector(const QueryContext& context, bool all, std::vector<Candidate>& out)
        : mContext(context), mAll(all), mOut(out)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return mContext.ObjectWanted(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const std::uint32_t collider = mContext.Accept(result.m_hitCollisionObject, child);
        if (collider == cNone)
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        Candidate hit;
        hit.collider = collider;
        hit.point = ToGlm(result.m_hitPointLocal); // world space for sweeps
        hit.normal = ToGlm(normal.safeNormalize());
        hit.distance = result.m_hitFraction;
        return Keep(hit, mAll, mOut, m_closestHitFraction, result.m_hitFraction);
    }

private:
    const QueryContext& mContext;
    bool mAll;
    std::vector<Candidate>& mOut;
};

// Everything the query sphere overlaps: per collider its deepest point.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback
{
public:
    OverlapCollector(const QueryContext& context, const btCollisionObject* query, std::vector<Candidate>& out)
        : mContext(context), mQuery(query), mOut(out)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return mContext.ObjectWanted(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override
    {
        // Contact distance is negative when the shapes penetrate, so a contact at -0.2 passes, one
        // at 0.00005 counts as touching and one at 0.01 is dropped.
        if (cp.getDistance() > cOverlapSlop)
            return 0;
        // The query sphere can arrive as either object, so its side is settled first; the normal's
        // sign and the choice of contact point below depend on it.
        const bool queryIs0 = wrap0->getCollisionObject() == mQuery;
        const btCollisionObjectWrapper* other = queryIs0 ? wrap1 : wrap0;
        // The wrapper of a compound child carries the child's shape.
        int index = other->getCollisionShape()->getUserIndex();
        std::uint32_t collider = cNone;
        if (index >= 0 && mContext.world.AcceptForQuery(static_cast<std::uint32_t>(index), mContext.filter,
                                                        mContext.triggers))
            collider = static_cast<std::uint32_t>(index);
        if (collider == cNone)
            return 0;
        // Bullet's normal points from object 1 to object 0; we want it from
        // the collider towards the sphere.
        const btVector3 normal = queryIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btVector3 point = queryIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        // A collider can report several contacts, and the smallest distance wins: if -0.1 is
        // followed by -0.3, the second replaces distance, point and normal together, so the three
        // describe the same contact.
        for (Candidate& c : mOut)
        {
            if (c.collider == collider)
            {
                if (cp.getDistance() < c.distance)
                {
                    c.distance = cp.getDistance();
                    c.point = ToGlm(point);
                    c.normal = ToGlm(normal);
                }
                return 0;
            }
        }
        mOut.push_back({collider, ToGlm(point), ToGlm(normal), static_cast<float>(cp.getDistance())});
        return 0;
    }

private:
    const QueryContext& mContext;
    const btCollisionObject* mQuery;
    std::vector<Candidate>& mOut;
};

// The serial breaks ties, so different colliders at equal distance, such as the start overlaps of
// a sphere cast, come out in an order that does not depend on how Bullet visited them.
void SortHits(const WorldImpl& w, std::vector<Candidate>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [&](const Candidate& a, const Candidate& b)
              {
                  if (a.distance != b.distance)
                      return a.distance < b.distance;
                  return w.colliders.At(a.collider).serial < w.colliders.At(b.collider).serial;
              });
}

// Passes c.distance on unchanged, so it must already be in world units and no longer a fraction.
RaycastHit ToHit(const WorldImpl& w, const Candidate& c)
{
    const ColliderRecord& record = w.colliders.At(c.collider);
    RaycastHit hit;
    hit.collider = w.ColliderHandle(c.collider);
    hit.body = record.desc.body;
    hit.user = record.desc.user;
    hit.point = c.point;
    hit.normal = c.normal;
    hit.distance = c.distance;
    return hit;
}

// Guards the division by length in the casts. length is written even when the check fails, and a
// NaN length fails the comparison too.
bool CheckDirection(const glm::vec3& direction, float& length, const char* operation)
{
    length = glm::length(direction);
    return VL_VERIFY(length > 1e-8f, "PhysicsWorld::{}: the direction must not be zero", operation);
}

// Overlaps of a sphere: each collider once, deepest point, distance from the
// centre to the collider's surface.
void SphereOverlaps(const WorldImpl& w, const QueryContext& context, const glm::vec3& centre, float radius,
                    std::vector<Candidate>& out)
{
    // The sphere and its object belong to the world and are reused, so radius and position must be
    // set before contactTest reads them. The callers refresh the broadphase bounds first, because
    // contactTest finds its partners through them.
    w.bt->querySphere->setUnscaledRadius(radius);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(centre));
    w.bt->queryObject->setWorldTransform(t);
    OverlapCollector collector(context, w.bt->queryObject.get(), out);
    w.bt->world->contactTest(w.bt->queryObject.get(), collector);
    // Contact distances start at the sphere's surface, so adding the radius measures from its
    // centre: radius 0.5 and contact -0.2 give 0.3, while -0.7 puts the centre inside the collider
    // and is clamped to 0. The loop changes each entry, so out has to be empty on entry.
    for (Candidate& c : out)
        c.distance = std::max(0.0f, radius + c.distance);
}

// Working buffers, one pair per thread, that keep their capacity between queries. tStart is
// separate because a sphere cast still needs its start overlaps while tScratch receives the sweep
// hits.
thread_local std::vector<Candidate> tScratch;
thread_local std::vector<Candidate> tStart;

// Shared body of SphereCast and SphereCastAll, which must check direction and radius first. It
// merges start overlaps with sweep hits and leaves out sorted, with at most one entry when all is
// false.
void SphereCastImpl(const WorldImpl& w, const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, bool all, const QueryFilter& filter, std::vector<Candidate>& out)
{
    out.clear();
    w.RefreshAabbsForQueries();
    const QueryContext context{w, filter, w.HitsTriggers(filter)};
    const float length = glm::length(direction);
    const glm::vec3 dir = direction / length;
    // A negative maxDistance becomes 0, which leaves just the start overlaps; 25000 becomes 10000.
    const float distance = std::clamp(maxDistance, 0.0f, cMaxQueryDistance);

    // Bullet's sweep misses what the sphere already overlaps; those are
    // hits at distance 0, found by an overlap test at the start.
    tStart.clear();
    SphereOverlaps(w, context, origin, radius, tStart);
    for (Candidate& c : tStart)
    {
        // SphereOverlaps measured from the centre, but a cast reports distance travelled, and the
        // sphere has not moved yet. A contact without a usable normal gets one facing back along
        // the cast.
        c.distance = 0.0f;
        if (glm::dot(c.normal, c.normal) < 1e-8f)
            c.normal = -dir;
    }

    // Nothing on the path can beat a hit at distance 0, so the nearest-only cast skips the sweep
    // once something overlaps the start.
    if (distance > 0.0f && (all || tStart.empty()))
    {
        btSphereShape sphere(radius);
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(ToBt(origin));
        to.setOrigin(ToBt(origin + dir * distance));
        SweepCollector collector(context, all, out);
        w.bt->world->convexSweepTest(&sphere, from, to, collector);
        // Fractions become distances along the path: 0.25 of a cast of 40 is 10.
        for (Candidate& c : out)
            c.distance *= distance;
        // Should the sweep also report a collider overlapped at the start, the entry at distance 0
        // wins and the collider is not listed for both.
        std::erase_if(out,
                      [&](const Candidate& c)
                      {
                          return std::any_of(tStart.begin(), tStart.end(),
                                             [&](const Candidate& s) { return s.collider == c.collider; });
                      });
    }
    out.insert(out.end(), tStart.begin(), tStart.end());
    SortHits(w, out);
    // Start overlaps all tie at 0, so among several of them the nearest-only cast returns the one
    // with the lowest serial, not the deepest.
    if (!all && out.size() > 1)
        out.resize(1);
}

} // namespace

// An explicit Collide or Ignore in the filter overrides the world's setting, which is used for
// UseGlobal.
bool WorldImpl::HitsTriggers(const QueryFilter& filter) const
{
    switch (filter.triggers)
    {
    case EQueryTriggers::Collide:
        return true;
    case EQueryTriggers::Ignore:
        return false;
    case EQueryTriggers::UseGlobal:
        break;
    }
    return settings.queriesHitTriggers;
}

bool WorldImpl::AcceptForQuery(std::uint32_t colliderIndex, const QueryFilter& filter, bool triggers) const
{
    const ColliderRecord& c = colliders.At(colliderIndex);
    // The shift brings the layer's bit to the lowest place: mask 8 accepts layer 3 (8 >> 3 is 1)
    // and refuses layer 2 (8 >> 2 is 2, lowest bit 0). The layer must stay below the mask's bit
    // width, as a larger shift is undefined.
    if (!c.desc.enabled || !((filter.layerMask >> c.desc.layer) & 1u))
        return false;
    return triggers || !c.desc.isTrigger;
}

// Each query calls this before it asks Bullet anything. The flag makes a run of queries pay for
// one update, so whatever moves bodies has to set it again, or queries would search old bounds.
void WorldImpl::RefreshAabbsForQueries() const
{
    // Bullet refreshes bounds at the start of a step, before it moves the
    // bodies; queries between steps need the bounds of where they are now.
    if (!aabbsDirty)
        return;
    aabbsDirty = false;
    bt->world->updateAabbs();
}

} // namespace Engine::PhysicsDetail

namespace Engine
{

using namespace PhysicsDetail;

// Leaves hit untouched when it returns false. The direction may have any length above the check's
// limit, since it is normalised here.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) const
{
    const WorldImpl& w = *mImpl;
    float length;
    if (!CheckDirection(direction, length, "Raycast"))
        return false;
    w.RefreshAabbsForQueries();
    const float distance = std::clamp(maxDistance, 0.0f, cMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * distance);
    tScratch.clear();
    const QueryContext context{w, filter, w.HitsTriggers(filter)};
    RayCollector collector(context, false, from, to, tScratch);
    w.bt->world->rayTest(from, to, collector);
    if (tScratch.empty())
        return false;
    // The fraction refers to the clamped segment, so it is scaled by distance and not by
    // maxDistance: with 50000 asked for, a hit at 0.5 is 5000 away.
    tScratch[0].distance *= distance;
    hit = ToHit(w, tScratch[0]);
    return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, const QueryFilter& filter) const
{
    const WorldImpl& w = *mImpl;
    // Cleared before the direction check, so a refused call leaves an empty list and not the
    // results of an earlier one.
    hits.clear();
    float length;
    if (!CheckDirection(direction, length, "RaycastAll"))
        return;
    w.RefreshAabbsForQueries();
    const float distance = std::clamp(maxDistance, 0.0f, cMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * distance);
    tScratch.clear();
    const QueryContext context{w, filter, w.HitsTriggers(filter)};
    RayCollector collector(context, true, from, to, tScratch);
    w.bt->world->rayTest(from, to, collector);
    for (Candidate& c : tScratch)
        c.distance *= distance;
    SortHits(w, tScratch);
    for (const Candidate& c : tScratch)
        hits.push_back(ToHit(w, c));
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, const QueryFilter& filter) const
{
    float length;
    // The direction is tested first and the || stops there, so the radius is not checked when the
    // direction already failed.
    if (!CheckDirection(direction, length, "SphereCast") ||
        !VL_VERIFY(radius > 0.0f, "PhysicsWorld::SphereCast: the radius must be positive"))
        return false;
    SphereCastImpl(*mImpl, origin, radius, direction, maxDistance, false, filter, tScratch);
    if (tScratch.empty())
        return false;
    hit = ToHit(*mImpl, tScratch[0]);
    return true;
}

void PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                 float maxDistance, std::vector<RaycastHit>& hits,
                                 const QueryFilter& filter) const
{
    hits.clear();
    float length;
    if (!CheckDirection(direction, length, "SphereCastAll") ||
        !VL_VERIFY(radius > 0.0f, "PhysicsWorld::SphereCastAll: the radius must be positive"))
        return;
    // With all set, the sweep runs even if something overlaps the start, so start overlaps lead
    // the list at distance 0 and hits along the path follow.
    SphereCastImpl(*mImpl, origin, radius, direction, maxDistance, true, filter, tScratch);
    for (const Candidate& c : tScratch)
        hits.push_back(ToHit(*mImpl, c));
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<OverlapHit>& hits,
                                 const QueryFilter& filter) const
{
    const WorldImpl& w = *mImpl;
    hits.clear();
    if (!VL_VERIFY(radius > 0.0f, "PhysicsWorld::OverlapSphere: the radius must be positive"))
        return;
    w.RefreshAabbsForQueries();
    tScratch.clear();
    const QueryContext context{w, filter, w.HitsTriggers(filter)};
    SphereOverlaps(w, context, centre, radius, tScratch);
    // Distances run from the centre to the surface, so colliders that contain the centre come
    // first with 0.
    SortHits(w, tScratch);
    for (const Candidate& c : tScratch)
    {
        const ColliderRecord& record = w.colliders.At(c.collider);
        hits.push_back(
            {w.ColliderHandle(c.collider), record.desc.body, record.desc.user, c.point, c.distance});
    }
}

} // namespace Engine
