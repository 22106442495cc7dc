/*
 * Checks what ray casts, sphere casts and sphere overlaps report about colliders placed in the
 * fixture's world. The tests put boxes or bodies at known places, run a query, and compare the
 * collider ids, the order and the distances with values worked out from the geometry. Box sizes
 * are full edge lengths and the ground's surface is at y 0, which is what the expected numbers
 * rest on. A filter passed with a query narrows it by layer and by trigger handling.
 */
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace Engine::Test
{
namespace
{

class QueriesTest : public PhysicsTestWorld
{
};

TEST_F(QueriesTest, RaycastAllIsOrderedByDistanceAndRaycastReturnsTheNearest)
{
    // Created far to near, so creation order cannot pass for distance order.
    const ColliderId far = StaticBox({9, 1, 0}, {1, 1, 1});
    const ColliderId middle = StaticBox({6, 1, 0}, {1, 1, 1});
    const ColliderId near = StaticBox({3, 1, 0}, {1, 1, 1});
    std::vector<RaycastHit> hits;
    // The direction has length 2, yet distances come back in world units, so the query has to
    // normalise it. The nearest box is 1 wide around x 3, which puts its face at 3 - 0.5 = 2.5.
    world.RaycastAll({0, 1, 0}, {2, 0, 0}, 20.0f, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, middle);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);

    RaycastHit first;
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, first));
    EXPECT_EQ(first.collider, near);
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 2.0f, first)) << "max distance";
}

TEST_F(QueriesTest, TriggerSwitchPerQueryAndProjectDefault)
{
    // The trigger stands in front of the wall, so the collider a ray reports tells whether the
    // trigger was seen.
    const ColliderId trigger = StaticBox({3, 1, 0}, {1, 1, 1}, true);
    const ColliderId wall = StaticBox({6, 1, 0}, {1, 1, 1});
    struct Case
    {
        bool global;
        EQueryTriggers query;
        bool seesTrigger;
    };
    // The world's setting counts in the UseGlobal rows. In the last two rows it is the opposite of
    // the query's own choice, which must win.
    const Case cases[] = {
        {true, EQueryTriggers::UseGlobal, true},
        {false, EQueryTriggers::UseGlobal, false},
        {true, EQueryTriggers::Ignore, false},
        {false, EQueryTriggers::Collide, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "global " << c.global << " query " << int(c.query));
        world.SetQueriesHitTriggers(c.global);
        QueryFilter filter;
        filter.triggers = c.query;
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, hit, filter));
        EXPECT_EQ(hit.collider, c.seesTrigger ? trigger : wall);
        std::vector<OverlapHit> overlaps;
        // The sphere lies wholly inside the trigger and clear of the wall and the ground, so the
        // count is 1 or 0 by the trigger alone.
        world.OverlapSphere({3, 1, 0}, 0.2f, overlaps, filter);
        EXPECT_EQ(overlaps.size(), c.seesTrigger ? 1u : 0u);
    }
}

TEST_F(QueriesTest, LayerMaskSelectsColliders)
{
    const ColliderId onTwo = StaticBox({3, 1, 0}, {1, 1, 1}, false, 2);
    const ColliderId onFour = StaticBox({6, 1, 0}, {1, 1, 1}, false, 4);
    RaycastHit hit;
    QueryFilter filter;
    // Bit 4 alone: the ray must pass through the nearer box on layer 2 without being stopped by
    // it.
    filter.layerMask = 1u << 4;
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, hit, filter));
    EXPECT_EQ(hit.collider, onFour);
    filter.layerMask = (1u << 2) | (1u << 4);
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, hit, filter));
    EXPECT_EQ(hit.collider, onTwo);
    filter.layerMask = 1u << 7;
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, hit, filter));
}

TEST_F(QueriesTest, RayStartingInsideAColliderSkipsIt)
{
    const ColliderId inside = StaticBox({0, 1, 0}, {1, 1, 1});
    const ColliderId beyond = StaticBox({3, 1, 0}, {1, 1, 1});
    RaycastHit hit;
    // The origin is the centre of the first box, whose faces are at x -0.5 and 0.5. A ray does not
    // report the far face on its way out, unlike a sphere cast, which does report what it starts
    // in.
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, beyond);
    EXPECT_NE(hit.collider, inside);
}

TEST_F(QueriesTest, SphereCastStartingInsideTheGroundReportsItAtDistanceZero)
{
    // The ground probe: a 0.1 sphere cast down from just above the feet.
    const glm::vec3 feet(0.0f, 0.05f, 0.0f);
    QueryFilter groundOnly;
    groundOnly.layerMask = 1u << cGroundLayer;
    std::vector<RaycastHit> hits;
    world.SphereCastAll(feet, 0.1f, {0, -1, 0}, 1.0f, hits, groundOnly);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, groundCollider);
    // The sphere's lowest point is 0.05 - 0.1 = -0.05, already below the surface. There is no
    // sweep to measure, so the distance is exactly 0, and point and normal come from the overlap
    // instead.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-3f) << "the ground's point nearest to the sphere";
    EXPECT_NEAR(glm::distance(hits[0].point, feet), 0.05f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);

    RaycastHit first;
    ASSERT_TRUE(world.SphereCast(feet, 0.1f, {0, -1, 0}, 1.0f, first, groundOnly));
    EXPECT_EQ(first.distance, 0.0f);
}

TEST_F(QueriesTest, SphereCastAllListsOverlapsFirstThenSweepHitsByDistance)
{
    const ColliderId start = StaticBox({0, 5, 0}, {1, 1, 1});
    const ColliderId below = StaticBox({0, 2, 0}, {1, 1, 1});
    std::vector<RaycastHit> hits;
    // Distance is how far the sphere's centre travels, hence the radius is subtracted: 5 - 2.5 -
    // 0.2 = 2.3 to the top of the lower box and 5 - 0.2 = 4.8 to the ground behind it.
    world.SphereCastAll({0, 5, 0}, 0.2f, {0, -1, 0}, 10.0f, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, start);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider, below);
    EXPECT_NEAR(hits[1].distance, 5.0f - 2.5f - 0.2f, 2e-3f);
    EXPECT_EQ(hits[2].collider, groundCollider);
    EXPECT_NEAR(hits[2].distance, 5.0f - 0.2f, 2e-3f);

    RaycastHit hit;
    // At x 5 the path is clear of both boxes, so the ground comes first, after 1.8 - 0.2 = 1.6.
    ASSERT_TRUE(world.SphereCast({5, 1.8f, 0}, 0.2f, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, groundCollider);
    EXPECT_NEAR(hit.distance, 1.6f, 2e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
}

TEST_F(QueriesTest, OverlapSphereFindsEachColliderOnceNearestFirst)
{
    const ColliderId farther = StaticBox({1.2f, 1, 0}, {1, 1, 1});
    const ColliderId nearer = StaticBox({-0.8f, 1, 0}, {1, 1, 1});
    const ColliderId disabled = StaticBox({0, 1, 0.9f}, {1, 1, 1});
    // This box begins at z 0.4, well inside the radius, and would rank second if it were still
    // enabled.
    world.SetColliderEnabled(disabled, false);
    std::vector<OverlapHit> hits;
    QueryFilter noGround;
    // The sphere just touches the ground at y 0, so the ground is masked out to keep the count
    // from hanging on a borderline contact.
    noGround.layerMask = ~(1u << cGroundLayer);
    world.OverlapSphere({0, 1, 0}, 1.0f, hits, noGround);
    ASSERT_EQ(hits.size(), 2u);
    // The nearer box ends at x -0.3 and the farther one starts at 0.7, which gives the two
    // distances. They were created in the other order.
    EXPECT_EQ(hits[0].collider, nearer);
    EXPECT_NEAR(hits[0].distance, 0.3f, 2e-3f);
    EXPECT_EQ(hits[1].collider, farther);
    EXPECT_NEAR(hits[1].distance, 0.7f, 2e-3f);
}

TEST_F(QueriesTest, HitsOnACompoundBodyNameTheChildCollider)
{
    const BodyId body = Body(EBodyType::Kinematic, {0, 2, 0});
    ColliderDesc left;
    left.geometry = ColliderGeometry::Box({1, 1, 1});
    left.body = body;
    // The collider's pose is relative to its body: with the body at y 2 this child sits at (-2, 2,
    // 0) in the world.
    left.pose.position = {-2, 0, 0};
    ColliderDesc right = left;
    right.pose.position = {2, 0, 0};
    const ColliderId l = world.CreateCollider(left);
    const ColliderId r = world.CreateCollider(right);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({2, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, r);
    EXPECT_EQ(hit.body, body);
    ASSERT_TRUE(world.SphereCast({-2, 5, 0}, 0.1f, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, l);
    std::vector<OverlapHit> overlaps;
    world.OverlapSphere({-2, 2, 0}, 0.1f, overlaps);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].collider, l);
}

TEST_F(QueriesTest, QueriesBetweenStepsSeeBodiesWhereTheyAreNow)
{
    ColliderId ball;
    const BodyId body = Ball({0, 5, 0}, 0.25f, 0, &ball);
    world.SetUseGravity(body, false);
    world.SetVelocity(body, {20, 0, 0});
    for (int i = 0; i < 10; ++i)
        world.Step(cStep);
    const float x = world.GetBodyPose(body).position.x;
    // Ten steps at 20 units per second cover 4 units, with a step of 0.02 seconds. That is far
    // more than the radius of 0.25, so a query that still used the starting place would miss.
    EXPECT_NEAR(x, 4.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({x, 8, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, ball);
}

TEST_F(QueriesTest, ZeroDirectionIsRefused)
{
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 10.0f, hit));
    // A zero vector cannot be normalised. The call returns false and also leaves one entry in the
    // fixture's failure list.
    EXPECT_EQ(failures.size(), 1u);
}

} // namespace
} // namespace Engine::Test
