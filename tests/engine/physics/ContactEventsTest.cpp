#include "tests/engine/physics/PhysicsTestWorld.h"

namespace Engine::Test
{
namespace
{

using K = EContactKind;

class ContactEventsTest : public PhysicsTestWorld
{
};

TEST_F(ContactEventsTest, BallFallingThroughTriggerEntersStaysAndExits)
{
    const ColliderId trigger = StaticBox({0, 3, 0}, {2, 1, 2}, true);
    ColliderId ball;
    Ball({0, 6, 0}, 0.25f, 0, &ball);
    Run(100);
    EXPECT_EQ(KindsFor(trigger, ball), (std::vector<K>{K::TriggerEnter, K::TriggerStay, K::TriggerExit}));
    for (const ContactEvent& e : events)
    {
        if (IsTriggerKind(e.kind))
        {
            EXPECT_EQ(e.a, trigger) << "trigger events name the trigger first";
        }
    }
    // The trigger did not stop the ball: it reached the ground.
    EXPECT_EQ(KindsFor(groundCollider, ball).front(), K::CollisionEnter);
}

TEST_F(ContactEventsTest, DisablingOrDestroyingAColliderInsideATriggerReportsExit)
{
    struct Case
    {
        const char* name;
        bool destroy;
    };
    for (const Case& c : {Case{"disable", false}, Case{"destroy", true}})
    {
        SCOPED_TRACE(c.name);
        events.clear();
        const ColliderId trigger = StaticBox({10, 3, 0}, {2, 2, 2}, true);
        ColliderId ball;
        const BodyId body = Ball({10, 3, 0}, 0.25f, 0, &ball);
        world.SetUseGravity(body, false);
        world.SetColliderUser(ball, 77);
        Run(3);
        ASSERT_EQ(KindsFor(trigger, ball), (std::vector<K>{K::TriggerEnter, K::TriggerStay}));
        events.clear();
        if (c.destroy)
        {
            world.DestroyBody(body);
            world.DestroyCollider(ball);
        }
        else
        {
            world.SetColliderEnabled(ball, false);
        }
        Run(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, K::TriggerExit);
        EXPECT_EQ(events[0].a, trigger);
        EXPECT_EQ(events[0].userB, 77u) << "the owner of a removed collider is still named";
        Run(3);
        EXPECT_EQ(events.size(), 1u) << "no second exit and no stay after removal";
        if (!c.destroy)
        {
            world.SetColliderEnabled(ball, true);
            Run(1);
            EXPECT_EQ(KindsFor(trigger, ball).back(), K::TriggerEnter);
            Remove(body);
        }
        world.DestroyCollider(trigger);
    }
}

TEST_F(ContactEventsTest, LayerChangeThatStopsThePairReportsExit)
{
    CollisionMatrix matrix;
    matrix.SetCollides(5, 6, false);
    world.SetCollisionMatrix(matrix);
    const ColliderId trigger = StaticBox({0, 3, 0}, {2, 2, 2}, true, 5);
    ColliderId ball;
    const BodyId body = Ball({0, 3, 0}, 0.25f, 0, &ball);
    world.SetUseGravity(body, false);
    Run(2);
    world.SetColliderLayer(ball, 6);
    Run(2);
    world.SetColliderLayer(ball, 0);
    Run(2);
    EXPECT_EQ(KindsFor(trigger, ball), (std::vector<K>{K::TriggerEnter, K::TriggerStay, K::TriggerExit,
                                                       K::TriggerEnter, K::TriggerStay}));
}

TEST_F(ContactEventsTest, KinematicBodyMovedThroughATriggerIsReported)
{
    const ColliderId trigger = StaticBox({0, 1, 0}, {1, 1, 1}, true);
    const BodyId mover = Body(EBodyType::Kinematic, {-3, 1, 0});
    const ColliderId box = Attach(mover, ColliderGeometry::Box({0.5f, 0.5f, 0.5f}));
    for (int i = 0; i < 60; ++i)
    {
        world.MovePosition(mover, {-3.0f + 0.1f * static_cast<float>(i + 1), 1, 0});
        Run(1);
    }
    EXPECT_EQ(KindsFor(trigger, box), (std::vector<K>{K::TriggerEnter, K::TriggerStay, K::TriggerExit}));
    EXPECT_TRUE(KindsFor(groundCollider, box).empty()) << "kinematic and static solids do not collide";
}

TEST_F(ContactEventsTest, CollisionEnterOnceWithContactPointThenStaysWhileResting)
{
    ColliderId ball;
    Ball({0, 1, 0}, 0.25f, 0, &ball);
    Run(150);
    const std::vector<K> kinds = KindsFor(groundCollider, ball);
    EXPECT_EQ(kinds, (std::vector<K>{K::CollisionEnter, K::CollisionStay}));
    const auto enter = std::find_if(events.begin(), events.end(),
                                    [](const ContactEvent& e) { return e.kind == K::CollisionEnter; });
    ASSERT_NE(enter, events.end());
    ASSERT_GE(enter->pointCount, 1);
    EXPECT_NEAR(enter->points[0].point.y, 0.0f, 0.03f);
    EXPECT_NEAR(enter->points[0].point.x, 0.0f, 0.01f);
    // a is the ground (created first); the normal points from the ball to it.
    EXPECT_EQ(enter->a, groundCollider);
    EXPECT_LT(enter->points[0].normal.y, -0.99f);
    EXPECT_GT(enter->impulse, 0.0f);
}

TEST_F(ContactEventsTest, EventsOfOneStepComeExitsFirstThenByCreationOrder)
{
    const ColliderId first = StaticBox({0, 3, 0}, {4, 1, 4}, true);
    const ColliderId second = StaticBox({0, 3, 0}, {4, 1, 4}, true);
    const ColliderId third = StaticBox({0, 6, 0}, {4, 1, 4}, true);
    ColliderId ball;
    const BodyId body = Ball({0, 6, 0}, 0.25f, 0, &ball);
    world.SetUseGravity(body, false);
    Run(2);
    events.clear();
    // Jump from the third trigger into the first two in one step.
    world.SetBodyPosition(body, {0, 3, 0});
    Run(1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, K::TriggerExit);
    EXPECT_EQ(events[0].a, third);
    EXPECT_EQ(events[1].kind, K::TriggerEnter);
    EXPECT_EQ(events[1].a, first);
    EXPECT_EQ(events[2].kind, K::TriggerEnter);
    EXPECT_EQ(events[2].a, second);
}

TEST_F(ContactEventsTest, HandlersMayChangeTheWorldWhileWalkingTheEvents)
{
    const ColliderId trigger = StaticBox({0, 2, 0}, {4, 1, 4}, true);
    std::vector<BodyId> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(Ball({static_cast<float>(i) - 1.0f, 4, 0}));
    int entered = 0;
    for (int step = 0; step < 100; ++step)
    {
        world.Step(cStep);
        for (const ContactEvent& e : world.TakeEvents())
        {
            if (e.kind != K::TriggerEnter || e.a != trigger)
                continue;
            ++entered;
            // What gameplay does on a kill zone: remove the body, spawn another.
            if (world.IsValid(e.bodyB))
            {
                world.DestroyCollider(e.b);
                world.DestroyBody(e.bodyB);
            }
            if (entered == 1)
                balls.push_back(Ball({0, 5, 0}));
        }
    }
    EXPECT_EQ(entered, 4);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ContactEventsTest, TriggerOnADynamicBodyDoesNotPushAndStillReports)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 2, 0});
    Attach(body, ColliderGeometry::Sphere(0.25f));
    const ColliderId sensor = Attach(body, ColliderGeometry::Sphere(1.5f), true);
    Run(150);
    // It rests on its small solid sphere, the big trigger sunk into the ground.
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.25f, 0.03f);
    EXPECT_EQ(KindsFor(sensor, groundCollider).front(), K::TriggerEnter);
}

} // namespace
} // namespace Engine::Test
