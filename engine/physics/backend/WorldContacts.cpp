// Contact events: the pairs touching after a step, diffed against the pairs
// of the step before.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/backend/WorldImpl.h"

#include <algorithm>

namespace Engine::PhysicsDetail
{

namespace
{

// A solid contact begins once the surfaces are this close and lasts while
// Bullet keeps contact points (about 2 cm), so resting bodies that jitter do
// not flicker between enter and exit. Triggers use the exact overlap.
constexpr float cCollisionEnterDistance = 0.001f;
constexpr float cTriggerDistance = 0.0f;

// Orders pairs by the first serial and then the second: (1, 5) comes before (2, 0). The sort and
// the walk in CollectContacts must agree on this order.
bool SerialLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1)
{
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

} // namespace

// An object that stands for one collider names it by its user index. A rigid body with a compound
// shape is resolved through the child that was hit, using the index BuildShape left there. cNone
// tells the caller to skip the point.
std::uint32_t WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) const
{
    const int own = object->getUserIndex();
    if (own >= 0)
        return static_cast<std::uint32_t>(own);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound() && childIndex >= 0)
    {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < compound->getNumChildShapes())
        {
            const int child = compound->getChildShape(childIndex)->getUserIndex();
            if (child >= 0)
                return static_cast<std::uint32_t>(child);
        }
    }
    return cNone;
}

// Both records must still exist. Swapping is harmless to the contact normals because trigger
// events carry no points; if both are triggers the order stays.
ContactEvent WorldImpl::MakeEvent(EContactKind kind, std::uint32_t a, std::uint32_t b) const
{
    // Trigger events name the trigger first.
    if (IsTriggerKind(kind) && !colliders.At(a).desc.isTrigger && colliders.At(b).desc.isTrigger)
        std::swap(a, b);
    const ColliderRecord& ca = colliders.At(a);
    const ColliderRecord& cb = colliders.At(b);
    ContactEvent e;
    e.kind = kind;
    e.a = ColliderHandle(a);
    e.b = ColliderHandle(b);
    e.bodyA = ca.desc.body;
    e.bodyB = cb.desc.body;
    e.userA = ca.desc.user;
    e.userB = cb.desc.user;
    return e;
}

// Used before a collider is destroyed, disabled or changes its trigger state. Removing the pairs
// from touching keeps the next diff from reporting the same exit twice, and erasing leaves the
// rest in sorted order.
void WorldImpl::EndContactsOf(std::uint32_t colliderIndex)
{
    auto ended = [&](const TouchingPair& pair) { return pair.a == colliderIndex || pair.b == colliderIndex; };
    for (const TouchingPair& pair : touching)
        if (ended(pair))
            pendingExits.push_back(MakeEvent(
                pair.trigger ? EContactKind::TriggerExit : EContactKind::CollisionExit, pair.a, pair.b));
    std::erase_if(touching, ended);
}

// Gathers one candidate per touching pair from Bullet's manifolds, sorts and merges them, then
// walks them side by side with touching, the sorted result of the step before. Being in one list
// or both decides between enter, stay and exit.
void WorldImpl::CollectContacts()
{
    candidates.clear();
    btDispatcher& dispatcher = *bt->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet keeps manifolds for pairs whose bounds overlap even when no points remain.
        if (count == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < count; ++j)
        {
            const btManifoldPoint& p = m->getContactPoint(j);
            const std::uint32_t c0 = ResolveCollider(o0, p.m_index0);
            const std::uint32_t c1 = ResolveCollider(o1, p.m_index1);
            if (c0 == cNone || c1 == cNone || c0 == c1)
                continue;
            const ColliderRecord& r0 = colliders.At(c0);
            const ColliderRecord& r1 = colliders.At(c1);
            // The older collider becomes a, so a pair has the same name whichever way round Bullet
            // stores it.
            const bool firstIs0 = r0.serial < r1.serial;
            const std::uint32_t a = firstIs0 ? c0 : c1;
            const std::uint32_t b = firstIs0 ? c1 : c0;
            // Points of the same pair usually follow one another and fold into the last candidate.
            // If other children come in between, the pair appears twice and is merged after the
            // sort.
            if (candidates.empty() || candidates.back().a != a || candidates.back().b != b)
            {
                PairCandidate& fresh = candidates.emplace_back();
                fresh.a = a;
                fresh.b = b;
                fresh.serialA = firstIs0 ? r0.serial : r1.serial;
                fresh.serialB = firstIs0 ? r1.serial : r0.serial;
                fresh.trigger = r0.desc.isTrigger || r1.desc.isTrigger;
                fresh.minDistance = p.getDistance();
            }
            PairCandidate& c = candidates.back();
            c.minDistance = std::min(c.minDistance, static_cast<float>(p.getDistance()));
            // Triggers need nothing but the smallest distance. For solid pairs the impulse sums
            // all points, even those beyond the room in the points array.
            if (c.trigger)
                continue;
            c.impulse += p.getAppliedImpulse();
            if (c.pointCount < c.points.size())
            {
                ContactPoint& out = c.points[c.pointCount++];
                out.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                // Bullet's normal points from body 1 to body 0.
                const glm::vec3 n = ToGlm(p.m_normalWorldOnB);
                // Either way the normal ends up pointing from b to a.
                out.normal = firstIs0 ? n : -n;
                out.separation = p.getDistance();
            }
        }
    }

    std::sort(candidates.begin(), candidates.end(),
              [](const PairCandidate& x, const PairCandidate& y)
              { return SerialLess(x.serialA, x.serialB, y.serialA, y.serialB); });
    // One pair may come from several manifolds (compound children).
    std::size_t write = 0;
    // Compacts in place: write never passes read. For sorted pairs A, A, B the second A is folded
    // into the first, B moves to slot 1 and write ends at 2.
    for (std::size_t read = 0; read < candidates.size(); ++read)
    {
        if (write > 0 && candidates[write - 1].a == candidates[read].a &&
            candidates[write - 1].b == candidates[read].b)
        {
            PairCandidate& into = candidates[write - 1];
            const PairCandidate& from = candidates[read];
            into.minDistance = std::min(into.minDistance, from.minDistance);
            into.impulse += from.impulse;
            for (std::uint8_t k = 0; k < from.pointCount && into.pointCount < into.points.size(); ++k)
                into.points[into.pointCount++] = from.points[k];
            continue;
        }
        if (write != read)
            candidates[write] = candidates[read];
        ++write;
    }
    candidates.resize(write);

    exitScratch.clear();
    enterScratch.clear();
    stayScratch.clear();
    touchingScratch.clear();
    auto exitOf = [&](const TouchingPair& pair)
    {
        exitScratch.push_back(MakeEvent(
            pair.trigger ? EContactKind::TriggerExit : EContactKind::CollisionExit, pair.a, pair.b));
    };
    auto touchingNow = [&](const PairCandidate& c, bool wasTouching)
    {
        if (c.trigger)
            return c.minDistance <= cTriggerDistance;
        // A gap of 0.005 does not start a contact but does keep an existing one going. Triggers
        // have no such slack.
        return wasTouching || c.minDistance <= cCollisionEnterDistance;
    };
    auto report = [&](const PairCandidate& c, bool wasTouching)
    {
        // Pairs are added in the order of the walk, so the list is already sorted for the next
        // step.
        touchingScratch.push_back({c.serialA, c.serialB, c.a, c.b, c.trigger});
        EContactKind kind;
        if (c.trigger)
            kind = wasTouching ? EContactKind::TriggerStay : EContactKind::TriggerEnter;
        else
            kind = wasTouching ? EContactKind::CollisionStay : EContactKind::CollisionEnter;
        ContactEvent e = MakeEvent(kind, c.a, c.b);
        if (!c.trigger)
        {
            e.pointCount = c.pointCount;
            e.points = c.points;
            e.impulse = c.impulse;
        }
        (wasTouching ? stayScratch : enterScratch).push_back(e);
    };

    std::size_t i = 0;
    std::size_t j = 0;
    // Takes the smaller serial pair from either list. With (1, 2), (1, 4) touching before and (1,
    // 2), (1, 3) as candidates within reach, the walk gives a stay for (1, 2), an enter for (1, 3)
    // and an exit for (1, 4).
    while (i < candidates.size() || j < touching.size())
    {
        const bool takeCandidate =
            j == touching.size() ||
            (i < candidates.size() && !SerialLess(touching[j].serialA, touching[j].serialB,
                                                  candidates[i].serialA, candidates[i].serialB));
        if (!takeCandidate)
        {
            exitOf(touching[j++]);
            continue;
        }
        const PairCandidate& c = candidates[i++];
        const bool same =
            j < touching.size() && touching[j].serialA == c.serialA && touching[j].serialB == c.serialB;
        // The pair changed between solid and trigger. The old kind is ended and the new one starts
        // afresh, without the slack of an existing contact.
        if (same && touching[j].trigger != c.trigger)
        {
            exitOf(touching[j++]);
            if (touchingNow(c, false))
                report(c, false);
            continue;
        }
        // Moves past the old entry before it is judged, hence the j - 1 below when the pair has
        // come apart. A new candidate that is not close enough is dropped without a trace.
        if (same)
            ++j;
        if (touchingNow(c, same))
            report(c, same);
        else if (same)
            exitOf(touching[j - 1]);
    }
    // The old list becomes scratch space for the next step, which reuses its memory.
    touching.swap(touchingScratch);

    // Exits come before enters, so a pair that ends and begins again in one step is told in that
    // order. The queued exits from EndContactsOf lead and are cleared once copied.
    events.clear();
    events.reserve(pendingExits.size() + exitScratch.size() + enterScratch.size() + stayScratch.size());
    events.insert(events.end(), pendingExits.begin(), pendingExits.end());
    events.insert(events.end(), exitScratch.begin(), exitScratch.end());
    events.insert(events.end(), enterScratch.begin(), enterScratch.end());
    events.insert(events.end(), stayScratch.begin(), stayScratch.end());
    pendingExits.clear();
}

} // namespace Engine::PhysicsDetail
