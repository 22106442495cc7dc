/*
 * Checks how collider shape, scale, layers, ignored pairs and the trigger flag change what a
 * physics world simulates. Each test builds bodies and colliders through the PhysicsTestWorld
 * helpers, steps the world with Run, then compares resting heights, bounds or recorded contact
 * kinds with values worked out from the shapes. The ground's top face is y = 0, so a resting
 * height equals the distance from the body's origin down to its lowest solid point. Changes made
 * between two Run calls must take effect on colliders already in the world.
 */
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace Engine::Test
{
namespace
{

class CollidersTest : public PhysicsTestWorld
{
protected:
    // A character: body at the feet, the capsule on a child placed at the
    // origin with its centre one metre up.
    BodyId Character(glm::vec3 feet, ColliderId& capsule)
    {
        const BodyId body = Body(EBodyType::Dynamic, feet, 70.0f);
        // With all three axes locked the capsule can't topple, so its top stays straight above the
        // feet.
        world.SetFreezeRotation(body, AxisLocks{true, true, true});
        // Height 2 around a centre at y = 1 spans 0 to 2, which puts the lowest point exactly at
        // the body's origin.
        capsule = Attach(body, ColliderGeometry::Capsule(0.4f, 2.0f, EAxis::Y, {0, 1, 0}));
        return body;
    }
    // Finds the top surface at xz by casting down from y = 10 to y = -10; the y of the argument is
    // ignored. A miss gives -1, which no expected height here equals.
    float TopAt(glm::vec3 xz)
    {
        RaycastHit hit;
        QueryFilter notGround;
        // Clears only the ground's bit, so a missing collider shows up as a miss and not as a hit
        // on the ground at 0.
        notGround.layerMask = ~(1u << cGroundLayer);
        return world.Raycast({xz.x, 10, xz.z}, {0, -1, 0}, 20.0f, hit, notGround) ? hit.point.y : -1.0f;
    }
};

TEST_F(CollidersTest, CapsuleHeightIsTheFullHeightAndFollowsTheObjectsScale)
{
    ColliderId capsule;
    const BodyId body = Character({0, 0, 0}, capsule);
    Run(20);
    EXPECT_NEAR(TopAt({0, 0, 0}), 2.0f, 0.02f);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.0f, 0.02f);

    // Crouch: the capsule's object is scaled to 0.7 on its vertical axis.
    world.SetColliderScale(capsule, {1.0f, 0.7f, 1.0f});
    Run(20);
    // The scale applies to the centre offset as well as the height: the centre drops from 1 to 0.7
    // and the height from 2 to 1.4, so the span is 0 to 1.4 and the feet don't lift.
    EXPECT_NEAR(TopAt({0, 0, 0}), 1.4f, 0.02f);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.0f, 0.02f) << "the feet stay on the ground";
    const Aabb bounds = world.GetColliderWorldBounds(capsule);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 1.4f, 0.01f);
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 0.8f, 0.01f) << "the radius keeps the horizontal scale";

    // A ball dropped on it rests at the new height.
    const BodyId ball = Ball({0, 3, 0}, 0.2f);
    Run(100);
    // Capsule top 1.4 plus ball radius 0.2 gives a centre at 1.6.
    EXPECT_NEAR(world.GetBodyPose(ball).position.y, 1.6f, 0.05f);
}

TEST_F(CollidersTest, ScaleRulesOfBoxAndSphere)
{
    ColliderDesc box;
    box.geometry = ColliderGeometry::Box({1, 2, 3}, {1, 0, 0});
    box.pose.position = {0, 5, 0};
    box.scale = {2, 1, -1};
    const Aabb b = world.GetColliderWorldBounds(world.CreateCollider(box));
    // Scale acts on the geometry's own centre too: x centre 1 * 2 = 2 and half width 1 * 2 / 2 =
    // 1, so the box spans 1 to 3. The negative z scale must still give a positive extent, 3 * 1 =
    // 3.
    EXPECT_NEAR(b.min.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.max.x, 3.0f, 1e-3f);
    EXPECT_NEAR(b.max.z - b.min.z, 3.0f, 1e-3f);

    ColliderDesc sphere;
    sphere.geometry = ColliderGeometry::Sphere(0.5f);
    sphere.pose.position = {0, 5, 10};
    sphere.scale = {1, 3, 2};
    const Aabb s = world.GetColliderWorldBounds(world.CreateCollider(sphere));
    // A sphere can't become an ellipsoid, so the scale {1, 3, 2} acts as 3: radius 1.5, width 3.
    EXPECT_NEAR(s.max.x - s.min.x, 3.0f, 1e-3f) << "the largest axis scale";
    EXPECT_TRUE(s.Contains({0, 5, 10}));
    // The query point differs from the box only in y, so clamping changes y alone and the other
    // two axes compare exactly.
    EXPECT_EQ(s.ClosestPoint({0, 20, 10}), glm::vec3(0, s.max.y, 10));
}

TEST_F(CollidersTest, CollidersOfOneBodyFormOneCompoundBody)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 3, 0});
    ColliderDesc left;
    left.geometry = ColliderGeometry::Box({0.5f, 0.5f, 0.5f});
    left.body = body;
    // With a body set, the pose is relative to that body: the boxes sit one metre to each side of
    // its origin.
    left.pose.position = {-1, 0, 0};
    ColliderDesc right = left;
    right.pose.position = {1, 0, 0};
    const ColliderId l = world.CreateCollider(left);
    const ColliderId r = world.CreateCollider(right);
    EXPECT_NEAR(world.GetCenterOfMass(body).x, 0.0f, 1e-4f);
    Run(150);
    // It lands flat on both feet, a rigid dumbbell.
    const Aabb lb = world.GetColliderWorldBounds(l);
    const Aabb rb = world.GetColliderWorldBounds(r);
    EXPECT_NEAR(lb.min.y, 0.0f, 0.03f);
    EXPECT_NEAR(rb.min.y, 0.0f, 0.03f);
    EXPECT_NEAR(rb.Centre().x - lb.Centre().x, 2.0f, 0.01f);
    EXPECT_EQ(world.GetColliderBody(l), body);
    EXPECT_EQ(world.GetBodyColliders(body).size(), 2u);

    // Removing one leaves the other riding the body; the origin is unchanged.
    const Pose before = world.GetBodyPose(body);
    world.DestroyCollider(r);
    EXPECT_NEAR(glm::distance(world.GetBodyPose(body).position, before.position), 0.0f, 1e-4f);
    // Only the left box at local x = -1 still carries mass, so the centre of mass moves there
    // while the body's pose must not jump.
    EXPECT_NEAR(world.GetCenterOfMass(body).x, before.position.x - 1.0f, 0.05f);
}

TEST_F(CollidersTest, DestroyingTheBodyLeavesItsCollidersStatic)
{
    ColliderId capsule;
    const BodyId body = Character({3, 0, 0}, capsule);
    Run(10);
    world.DestroyBody(body);
    EXPECT_TRUE(world.IsValid(capsule));
    EXPECT_TRUE(world.GetColliderBody(capsule).IsNull());
    EXPECT_NEAR(TopAt({3, 0, 0}), 2.0f, 0.02f);
    // And a new body can take it over (a body added to an object with colliders).
    const BodyId next = Body(EBodyType::Dynamic, {3, 0, 0});
    // An identity pose is enough because the capsule's geometry already holds the one metre
    // offset. The raycast below runs without a step in between, so the new attachment has to count
    // at once.
    world.SetColliderBody(capsule, next, Pose{});
    EXPECT_EQ(world.GetColliderBody(capsule), next);
    EXPECT_NEAR(TopAt({3, 0, 0}), 2.0f, 0.02f);
}

TEST_F(CollidersTest, LayerMatrixBlocksAndLetsThrough)
{
    struct Case
    {
        bool collides;
        bool restsOnGround;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.collides);
        CollisionMatrix matrix;
        matrix.SetCollides(1, cGroundLayer, c.collides);
        world.SetCollisionMatrix(matrix);
        ColliderId ball;
        const BodyId body = Ball({0, 1, 0}, 0.25f, 1, &ball);
        // The trigger shares the ground's layer, so the one matrix entry set above decides both
        // the landing and the trigger events. It spans y = 0 to 1, right in the ball's path.
        const ColliderId trigger = StaticBox({0, 0.5f, 0}, {1, 1, 1}, true, cGroundLayer);
        events.clear();
        Run(60);
        const float y = world.GetBodyPose(body).position.y;
        if (c.restsOnGround)
            EXPECT_NEAR(y, 0.25f, 0.02f);
        else
            EXPECT_LT(y, -0.5f);
        EXPECT_EQ(KindsFor(trigger, ball).empty(), !c.collides) << "triggers follow the matrix too";
        // Both cases share one world, so each removes what it added before the next starts.
        Remove(body);
        world.DestroyCollider(trigger);
    }
}

TEST_F(CollidersTest, IgnoredPairsPassThroughUntilRestored)
{
    ColliderId ball;
    const BodyId body = Ball({0, 1, 0}, 0.25f, 0, &ball);
    const ColliderId shelf = StaticBox({0, 0.5f, 0}, {1, 0.2f, 1});
    world.IgnoreCollision(ball, shelf);
    // Asked with the arguments swapped, since an ignored pair has no order.
    EXPECT_TRUE(world.IsCollisionIgnored(shelf, ball));
    Run(60);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.25f, 0.02f) << "fell through the shelf onto the ground";
    EXPECT_TRUE(KindsFor(shelf, ball).empty());

    world.IgnoreCollision(ball, shelf, false);
    // Puts the ball back above the shelf, whose top is 0.5 + 0.1 = 0.6; resting there gives 0.6 +
    // 0.25 = 0.85. The velocity is cleared so that the second drop starts from rest.
    world.SetBodyPosition(body, {0, 1.2f, 0});
    world.SetVelocity(body, {0, 0, 0});
    Run(60);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.85f, 0.02f) << "rests on the shelf again";
}

TEST_F(CollidersTest, IgnoreAppliesToOneChildOfACompoundBody)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 2, 0});
    world.SetFreezeRotation(body, AxisLocks{true, true, true});
    ColliderDesc low;
    low.geometry = ColliderGeometry::Box({0.5f, 0.5f, 0.5f});
    low.body = body;
    low.pose.position = {0, -0.5f, 0};
    ColliderDesc high = low;
    high.pose.position = {0, 0.5f, 0};
    const ColliderId lowId = world.CreateCollider(low);
    world.CreateCollider(high);
    // Only the lower box ignores the ground. The upper box's bottom is 0.5 - 0.25 = 0.25 above the
    // body's origin, so the body comes to rest at y = -0.25. Had the ignore covered the whole
    // body, it would keep falling.
    world.IgnoreCollision(lowId, groundCollider);
    Run(100);
    // The lower box sinks into the ground; the upper one holds the body.
    EXPECT_NEAR(world.GetBodyPose(body).position.y, -0.25f, 0.03f);
}

TEST_F(CollidersTest, TriggerFlagCanChangeAtRunTime)
{
    ColliderId ball;
    const BodyId body = Ball({0, 1, 0}, 0.25f, 0, &ball);
    const ColliderId shelf = StaticBox({0, 0.5f, 0}, {1, 0.2f, 1});
    Run(40);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.85f, 0.02f);
    world.SetColliderTrigger(shelf, true);
    Run(40);
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.25f, 0.02f);
    const std::vector<EContactKind> kinds = KindsFor(shelf, ball);
    // Stops the test before kinds[0] is read from a list that is too short. Further down, the
    // collision's exit and the trigger's enter are searched for, so their relative order isn't
    // fixed here.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], EContactKind::CollisionEnter);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), EContactKind::CollisionExit), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), EContactKind::TriggerEnter), kinds.end());
}

} // namespace
} // namespace Engine::Test
