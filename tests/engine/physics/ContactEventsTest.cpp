/*
 * Checks which contact events a physics world reports, in what order, and when a pair begins and
 * ends. Tests place colliders, step the world, and read the events that Run gathers, mostly
 * through KindsFor, which folds repeated stays into one so that whole sequences can be compared
 * exactly. Several tests clear the events just before a change, so that what follows can only come
 * from that change. They cover falling, teleported, sleeping and kinematic bodies, as well as
 * colliders disabled, destroyed or moved to another layer while touching.
 */
#include "tests/engine/physics/PhysicsTestWorld.h"

#include <functional>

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
    // Spans y = 2.5 to 3.5, so the ball starts above it and has left it before it reaches the
    // ground.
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
        // Without gravity the ball hovers at the trigger's centre, so an exit can only come from
        // the disable or destroy below.
        world.SetUseGravity(body, false);
        // A recognisable owner value, read back from the exit event after the collider itself may
        // be gone.
        world.SetColliderUser(ball, 77);
        Run(3);
        ASSERT_EQ(KindsFor(trigger, ball), (std::vector<K>{K::TriggerEnter, K::TriggerStay}));
        events.clear();
        if (c.destroy)
        {
            // Destroying the body leaves its collider in the world as a static one, so the
            // collider has to be destroyed separately to end the overlap.
            world.DestroyBody(body);
            world.DestroyCollider(ball);
        }
        else
        {
            world.SetColliderEnabled(ball, false);
        }
        Run(1);
        // Exactly one event, and an assert because events[0] is read next.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, K::TriggerExit);
        EXPECT_EQ(events[0].a, trigger);
        EXPECT_EQ(events[0].userB, 77u) << "the owner of a removed collider is still named";
        Run(3);
        EXPECT_EQ(events.size(), 1u) << "no second exit and no stay after removal";
        if (!c.destroy)
        {
            // Enabling the collider inside the trigger starts a fresh contact, an enter and not a
            // resumed stay.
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
    // Only layers 5 and 6 are kept apart. The ball starts on layer 0, which does meet the
    // trigger's layer 5.
    matrix.SetCollides(5, 6, false);
    world.SetCollisionMatrix(matrix);
    const ColliderId trigger = StaticBox({0, 3, 0}, {2, 2, 2}, true, 5);
    ColliderId ball;
    const BodyId body = Ball({0, 3, 0}, 0.25f, 0, &ball);
    world.SetUseGravity(body, false);
    Run(2);
    // The ball never moves, so the overlap stays the same throughout; moving to layer 6 ends the
    // pair and moving back to layer 0 begins it anew.
    world.SetColliderLayer(ball, 6);
    Run(2);
    world.SetColliderLayer(ball, 0);
    Run(2);
    EXPECT_EQ(KindsFor(trigger, ball), (std::vector<K>{K::TriggerEnter, K::TriggerStay, K::TriggerExit,
                                                       K::TriggerEnter, K::TriggerStay}));
}

// A ball asleep on the ground inside a trigger, far from the others.
struct SleepingBall
{
    BodyId body;
    ColliderId ball;
    ColliderId trigger;
    ColliderId far;
};

TEST_F(ContactEventsTest, ChangesThatKeepAPairTouchingDoNotEndItForASleepingBody)
{
    struct Case
    {
        const char* name;
        // Takes the world and the objects as arguments because each case builds its own set after
        // this table is made.
        std::function<void(PhysicsWorld&, const SleepingBall&)> change;
    };
    // Each change touches the filtering of a collider in a live contact, yet leaves the ground and
    // trigger pairs allowed to touch. Neither pair may be dropped and started again because of it.
    const Case cases[] = {
        {"layer change to one that still collides",
         [](PhysicsWorld& w, const SleepingBall& s) { w.SetColliderLayer(s.ball, 7); }},
        {"ignore pair with an unrelated collider",
         [](PhysicsWorld& w, const SleepingBall& s) { w.IgnoreCollision(s.ball, s.far, true); }},
        {"ignore pair of the trigger and an unrelated collider",
         [](PhysicsWorld& w, const SleepingBall& s) { w.IgnoreCollision(s.trigger, s.far, true); }},
        {"the ground's layer changes to one that still collides",
         [this](PhysicsWorld& w, const SleepingBall&) { w.SetColliderLayer(groundCollider, 8); }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ten metres between cases keeps each ball on fresh ground, away from the spot of the one
        // before.
        x += 10.0f;
        SleepingBall s;
        s.trigger = StaticBox({x, 0.5f, 0}, {2, 2, 2}, true);
        s.far = StaticBox({x, 0.5f, 50}, {1, 1, 1});
        s.body = Ball({x, 0.25f, 0}, 0.25f, 0, &s.ball);
        // Steps until the ball sleeps, with a limit of 600 steps (12 seconds) so that a body that
        // stays awake fails the assert below and doesn't hang the test.
        for (int i = 0; i < 600 && !world.IsSleeping(s.body); ++i)
            Run(1);
        ASSERT_TRUE(world.IsSleeping(s.body));
        ASSERT_EQ(KindsFor(groundCollider, s.ball).back(), K::CollisionStay);
        ASSERT_EQ(KindsFor(s.trigger, s.ball).back(), K::TriggerStay);
        events.clear();
        c.change(world, s);
        Run(5);
        // A lone stay means that the contact went on: a pair ended and restarted would show an
        // exit and an enter here, and a pair silently lost would leave the list empty.
        EXPECT_EQ(KindsFor(groundCollider, s.ball), (std::vector<K>{K::CollisionStay}));
        EXPECT_EQ(KindsFor(s.trigger, s.ball), (std::vector<K>{K::TriggerStay}));
        Remove(s.body);
        world.DestroyCollider(s.trigger);
        world.DestroyCollider(s.far);
        // The last case changes the shared ground's layer, so it is put back after each case.
        world.SetColliderLayer(groundCollider, cGroundLayer);
        Run(1);
    }
}

TEST_F(ContactEventsTest, ChangesThatStopAPairEndItAndWakeTheSleepingBody)
{
    struct Case
    {
        const char* name;
        std::function<void(PhysicsWorld&, ColliderId ball)> change;
    };
    const Case cases[] = {
        {"layer change to one that does not collide with the ground",
         [](PhysicsWorld& w, ColliderId ball) { w.SetColliderLayer(ball, 6); }},
        {"ignore pair with the ground",
         [this](PhysicsWorld& w, ColliderId ball) { w.IgnoreCollision(ball, groundCollider, true); }},
    };
    CollisionMatrix matrix;
    // Layer 6 passes through the ground, but the ball is created on layer 0 and so can come to
    // rest first.
    matrix.SetCollides(6, cGroundLayer, false);
    world.SetCollisionMatrix(matrix);
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        ColliderId ball;
        const BodyId body = Ball({x, 0.25f, 0}, 0.25f, 0, &ball);
        for (int i = 0; i < 600 && !world.IsSleeping(body); ++i)
            Run(1);
        ASSERT_TRUE(world.IsSleeping(body));
        events.clear();
        c.change(world, ball);
        Run(10);
        // The events were cleared just before the change, so a single exit shows that no further
        // stay was reported for the ended pair.
        EXPECT_EQ(KindsFor(groundCollider, ball), (std::vector<K>{K::CollisionExit}));
        EXPECT_FALSE(world.IsSleeping(body)) << "woken to fall through";
        // The ball rested at its radius, 0.25; a lower height shows that it is really falling and
        // not merely flagged awake.
        EXPECT_LT(world.GetBodyPose(body).position.y, 0.2f);
        Remove(body);
    }
}

TEST_F(ContactEventsTest, KinematicBodyMovedThroughATriggerIsReported)
{
    const ColliderId trigger = StaticBox({0, 1, 0}, {1, 1, 1}, true);
    const BodyId mover = Body(EBodyType::Kinematic, {-3, 1, 0});
    const ColliderId box = Attach(mover, ColliderGeometry::Box({0.5f, 0.5f, 0.5f}));
    for (int i = 0; i < 60; ++i)
    {
        // One target per step, 0.1 m apart, from x = -2.9 to x = 3. The box (half width 0.25) and
        // the trigger (half width 0.5) overlap while x is within 0.75 of the origin, so the mover
        // passes right through and out.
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
    // The ground and the ball are the only colliders, so the first enter found is theirs.
    const auto enter = std::find_if(events.begin(), events.end(),
                                    [](const ContactEvent& e) { return e.kind == K::CollisionEnter; });
    ASSERT_NE(enter, events.end());
    ASSERT_GE(enter->pointCount, 1);
    EXPECT_NEAR(enter->points[0].point.y, 0.0f, 0.03f);
    EXPECT_NEAR(enter->points[0].point.x, 0.0f, 0.01f);
    // a is the ground (created first); the normal points from the ball to it.
    EXPECT_EQ(enter->a, groundCollider);
    // With the ground as a and the ball as b, the normal points straight down, close to (0, -1,
    // 0).
    EXPECT_LT(enter->points[0].normal.y, -0.99f);
    EXPECT_GT(enter->impulse, 0.0f);
}

TEST_F(ContactEventsTest, EventsOfOneStepComeExitsFirstThenByCreationOrder)
{
    // The first two triggers fill the same space, so only their creation order can separate their
    // events.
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
    // A single step has to report both the trigger left behind and the two entered. The exit comes
    // first although its trigger was created last.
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
        // Steps the world directly, since Run would only store the events, and here the loop has
        // to change the world while it is still walking them.
        world.Step(cStep);
        for (const ContactEvent& e : world.TakeEvents())
        {
            if (e.kind != K::TriggerEnter || e.a != trigger)
                continue;
            ++entered;
            // What gameplay does on a kill zone: remove the body, spawn another.
            if (world.IsValid(e.bodyB))
            {
                // The trigger is always a in a trigger event, which makes b the ball's collider.
                // Both it and the body have to go, because a collider left behind would stay in
                // the world as a static one.
                world.DestroyCollider(e.b);
                world.DestroyBody(e.bodyB);
            }
            if (entered == 1)
                balls.push_back(Ball({0, 5, 0}));
        }
    }
    // Three balls plus the one spawned on the first entry. A removed ball that was reported again
    // would raise the count.
    EXPECT_EQ(entered, 4);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ContactEventsTest, TriggerOnADynamicBodyDoesNotPushAndStillReports)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 2, 0});
    Attach(body, ColliderGeometry::Sphere(0.25f));
    // Both spheres are centred on the body, so at rest the sensor reaches 1.25 m below the
    // ground's surface. If it pushed, the body would rest at 1.5 and not at 0.25.
    const ColliderId sensor = Attach(body, ColliderGeometry::Sphere(1.5f), true);
    Run(150);
    // It rests on its small solid sphere, the big trigger sunk into the ground.
    EXPECT_NEAR(world.GetBodyPose(body).position.y, 0.25f, 0.03f);
    EXPECT_EQ(KindsFor(sensor, groundCollider).front(), K::TriggerEnter);
}

} // namespace
} // namespace Engine::Test
