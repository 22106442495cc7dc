/*
 * Checks how rigid bodies respond to the physics world's calls: forces, drag, gravity, moves,
 * sleep, type changes and destroyed handles. Tests create bodies through the fixture's helpers,
 * call the world by handle, advance it in fixed steps of cStep and read back pose or velocity.
 * Some effects, such as impulses, are read before any step, while forces and kinematic or dynamic
 * moves need a step to act. Expected values are mostly worked out from the motion equations, with
 * a tolerance for the solver.
 */
#include "tests/engine/physics/PhysicsTestWorld.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine::Test
{
namespace
{

class BodiesTest : public PhysicsTestWorld
{
protected:
    // Without gravity and angular drag, the ball's motion changes just by what the test does to
    // it.
    BodyId FloatingBall(glm::vec3 position, float mass)
    {
        const BodyId body = Body(EBodyType::Dynamic, position, mass);
        Attach(body, ColliderGeometry::Sphere(0.25f));
        world.SetUseGravity(body, false);
        world.SetAngularDrag(body, 0.0f);
        return body;
    }
};

TEST_F(BodiesTest, ForceModesChangeVelocityAsDefined)
{
    struct Case
    {
        EForceMode mode;
        glm::vec3 value;
        float mass;
        glm::vec3 expected; // velocity after one step
    };
    // The mass of 2 tells the modes apart. Impulse gives 4 / 2 = 2, while VelocityChange ignores
    // the mass and gives 4. Force and Acceleration act over the step, hence the factor cStep, and
    // of these two only Force is divided by the mass.
    const Case cases[] = {
        {EForceMode::Impulse, {0, 0, 4}, 2.0f, {0, 0, 2}},
        {EForceMode::VelocityChange, {0, 0, 4}, 2.0f, {0, 0, 4}},
        {EForceMode::Force, {0, 0, 100}, 2.0f, {0, 0, 100.0f / 2.0f * cStep}},
        {EForceMode::Acceleration, {0, 0, 100}, 2.0f, {0, 0, 100.0f * cStep}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const BodyId body = FloatingBall({0, 5, 0}, c.mass);
        world.AddForce(body, c.value, c.mode);
        world.Step(cStep);
        const glm::vec3 v = world.GetVelocity(body);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(v.x, 0.0f, 1e-5f);
        // Forces last one step only.
        world.Step(cStep);
        EXPECT_NEAR(world.GetVelocity(body).z, c.expected.z, 1e-4f);
        Remove(body);
    }
}

TEST_F(BodiesTest, ImpulseAtAPointAlsoSpinsAndTorqueImpulseSpins)
{
    const BodyId body = FloatingBall({0, 5, 0}, 1.0f);
    // The point is the top of the ball, 0.25 above its centre, so a push along z has a lever arm
    // and turns the ball as well as moving it.
    world.AddForceAtPosition(body, {0, 0, 1}, {0, 5.25f, 0}, EForceMode::Impulse);
    EXPECT_NEAR(world.GetVelocity(body).z, 1.0f, 1e-4f);
    EXPECT_GT(glm::length(world.GetAngularVelocity(body)), 0.1f);
    // Clears the spin left by the push, so that the next check sees the torque alone.
    world.SetAngularVelocity(body, {0, 0, 0});
    world.AddTorque(body, {0, 2, 0}, EForceMode::VelocityChange);
    EXPECT_NEAR(world.GetAngularVelocity(body).y, 2.0f, 1e-5f);
}

TEST_F(BodiesTest, GravitySwitchAndFrozenRotation)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 5, 0});
    Attach(body, ColliderGeometry::Capsule(0.3f, 1.8f));
    world.SetUseGravity(body, false);
    world.Step(cStep);
    world.Step(cStep);
    EXPECT_FLOAT_EQ(world.GetBodyPose(body).position.y, 5.0f);
    world.SetUseGravity(body, true);
    world.Step(cStep);
    EXPECT_LT(world.GetVelocity(body).y, 0.0f);

    // Locks x and z but leaves y free; an equal torque on all three axes must then turn the body
    // about y alone.
    world.SetFreezeRotation(body, AxisLocks{true, false, true});
    world.AddTorque(body, {5, 5, 5}, EForceMode::Impulse);
    const glm::vec3 w = world.GetAngularVelocity(body);
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_GT(w.y, 0.0f);
}

TEST_F(BodiesTest, DragSlowsLikeTheCommonEnginesDefineIt)
{
    const BodyId body = FloatingBall({0, 5, 0}, 1.0f);
    world.SetDrag(body, 2.0f);
    world.SetVelocity(body, {10, 0, 0});
    for (int i = 0; i < 50; ++i)
        world.Step(cStep);
    // Each step divides the speed by 1 + drag * step, so fifty steps apply that factor to the
    // fiftieth power.
    const float expected = 10.0f * std::pow(1.0f / (1.0f + 2.0f * cStep), 50.0f);
    EXPECT_NEAR(world.GetVelocity(body).x, expected, expected * 0.01f);
}

TEST_F(BodiesTest, KinematicMoveArrivesAndPushesDynamicBodies)
{
    const BodyId pusher = Body(EBodyType::Kinematic, {-2, 0.5f, 0});
    Attach(pusher, ColliderGeometry::Box({1, 1, 1}));
    const BodyId box = Body(EBodyType::Dynamic, {0, 0.5f, 0});
    Attach(box, ColliderGeometry::Box({1, 1, 1}));
    for (int i = 1; i <= 50; ++i)
    {
        // Fifty moves of 0.05 take the pusher from -2 to 0.5, through the place where the box
        // stands.
        world.MovePosition(pusher, {-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        world.Step(cStep);
        EXPECT_NEAR(world.GetBodyPose(pusher).position.x, -2.0f + 0.05f * static_cast<float>(i), 1e-4f);
    }
    // A kinematic body's velocity follows from its move: 0.05 covered in one step.
    EXPECT_NEAR(world.GetVelocity(pusher).x, 0.05f / cStep, 1e-3f);
    EXPECT_GT(world.GetBodyPose(box).position.x, 0.4f) << "pushed along";

    // A teleport of a kinematic body carries no velocity.
    world.SetBodyPosition(pusher, {-10, 0.5f, 0});
    world.Step(cStep);
    EXPECT_NEAR(world.GetVelocity(pusher).x, 0.0f, 1e-4f);
}

TEST_F(BodiesTest, DynamicMovePositionSweepsIntoWallsAndKeepsItsVelocity)
{
    StaticBox({2, 1, 0}, {0.5f, 2, 4});
    const BodyId body = FloatingBall({0, 1, 0}, 1.0f);
    world.SetVelocity(body, {0, 0, 1});
    // A target past the wall: a teleport would pass it, the sweep stops at it.
    world.MovePosition(body, {4, 1, 0});
    world.Step(cStep);
    world.Step(cStep);
    const glm::vec3 p = world.GetBodyPose(body).position;
    // The wall's near face is at 2 - 0.25 = 1.75 and the ball's radius is 0.25, so its centre
    // should stop near 1.5.
    EXPECT_LT(p.x, 1.76f);
    EXPECT_GT(p.x, 1.45f);
    const glm::vec3 v = world.GetVelocity(body);
    EXPECT_LE(v.x, 0.05f) << "no bounce from taking the sweep out";
    EXPECT_GE(v.x, -0.05f);

    // An unobstructed move arrives exactly, its own velocity acts on top and
    // is kept.
    world.SetBodyPosition(body, {-5, 1, 0});
    world.SetVelocity(body, {0, 0, 1});
    world.MovePosition(body, {-4, 1, 0});
    world.Step(cStep);
    EXPECT_NEAR(world.GetBodyPose(body).position.x, -4.0f, 1e-3f);
    // The body's own velocity of 1 along z, over one step, adds a drift of cStep to the move along
    // x.
    EXPECT_NEAR(world.GetBodyPose(body).position.z, cStep, 1e-3f);
    EXPECT_NEAR(world.GetVelocity(body).x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.GetVelocity(body).z, 1.0f, 1e-3f);
}

TEST_F(BodiesTest, MoveRotationTurnsADynamicBodyDespiteRotationLocks)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 1, 0});
    Attach(body, ColliderGeometry::Capsule(0.3f, 1.8f));
    world.SetFreezeRotation(body, AxisLocks{true, true, true});
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    world.MoveRotation(body, target);
    world.Step(cStep);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_GT(std::abs(glm::dot(world.GetBodyPose(body).rotation, target)), 0.9999f);
}

TEST_F(BodiesTest, DetectCollisionsOffFallsThroughEverything)
{
    // The trigger lies between the ball and the ground, so the fall passes both a trigger and a
    // solid collider, and neither may report it.
    const ColliderId trigger = StaticBox({0, 2, 0}, {2, 1, 2}, true);
    ColliderId ball;
    const BodyId body = Ball({0, 4, 0}, 0.25f, 0, &ball);
    world.SetDetectCollisions(body, false);
    Run(60);
    EXPECT_LT(world.GetBodyPose(body).position.y, -1.0f);
    EXPECT_TRUE(KindsFor(trigger, ball).empty());
    EXPECT_TRUE(KindsFor(groundCollider, ball).empty());
}

TEST_F(BodiesTest, RestingBodiesFallAsleepAndWakeOnDemand)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 0.5f, 0});
    Attach(body, ColliderGeometry::Box({1, 1, 1}));
    // The limit of 200 steps makes a body that stays awake fail the check below instead of looping
    // forever.
    for (int i = 0; i < 200 && !world.IsSleeping(body); ++i)
        world.Step(cStep);
    EXPECT_TRUE(world.IsSleeping(body));
    world.AddForce(body, {0, 5, 0}, EForceMode::Impulse);
    EXPECT_FALSE(world.IsSleeping(body));
    world.Sleep(body);
    EXPECT_TRUE(world.IsSleeping(body));
}

TEST_F(BodiesTest, SwitchingDynamicAndKinematicKeepsThePose)
{
    const BodyId body = Body(EBodyType::Dynamic, {0, 3, 0});
    // The offset sphere moves the centre of mass away from the body's origin, so mixing up the two
    // during a switch would show as a jump in position.
    Attach(body, ColliderGeometry::Sphere(0.25f, {0, 0.5f, 0}));
    Run(10);
    const Pose before = world.GetBodyPose(body);
    world.SetBodyType(body, EBodyType::Kinematic);
    EXPECT_NEAR(glm::distance(world.GetBodyPose(body).position, before.position), 0.0f, 1e-5f);
    Run(10);
    EXPECT_NEAR(glm::distance(world.GetBodyPose(body).position, before.position), 0.0f, 1e-5f);
    world.SetBodyType(body, EBodyType::Dynamic);
    Run(10);
    EXPECT_LT(world.GetBodyPose(body).position.y, before.position.y - 0.05f);
}

TEST_F(BodiesTest, GoneHandlesAreRefusedAndNotConfusedWithNewOnes)
{
    const BodyId old = Body(EBodyType::Dynamic, {0, 1, 0});
    world.DestroyBody(old);
    const BodyId fresh = Body(EBodyType::Dynamic, {0, 2, 0});
    // The new body reuses the freed slot, so the index alone cannot tell the handles apart, yet
    // they must compare unequal.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(world.IsValid(old));
    EXPECT_TRUE(failures.empty());
    world.SetVelocity(old, {1, 0, 0});
    EXPECT_EQ(world.GetBodyPose(old).position, glm::vec3(0.0f));
    // The refused write and the refused read are recorded as one failure each, and the read
    // returns a zero position. IsValid may be asked about a gone handle without recording
    // anything.
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("SetVelocity"), std::string::npos);
}

// The runtime steps physics from scaled time: at a time scale of 0.05 the
// same fall takes twenty times as much real time.
TEST_F(BodiesTest, SlowerStepRateTakesProportionallyLongerToFall)
{
    // Counts real time in frames of 1/60 s while the world gets scaled time in whole steps. The
    // remainder stays in the accumulator: at scale 0.05 a frame adds about 0.0008 s, so many
    // frames pass without a step. The limit of 100 s ends the loop if the ball never falls far
    // enough.
    auto realSecondsToFall = [&](float timeScale)
    {
        const BodyId body = Ball({0, 10, 0});
        float accumulator = 0.0f;
        const float frame = 1.0f / 60.0f;
        float real = 0.0f;
        while (world.GetBodyPose(body).position.y > 5.0f && real < 100.0f)
        {
            real += frame;
            accumulator += frame * timeScale;
            while (accumulator >= cStep)
            {
                accumulator -= cStep;
                world.Step(cStep);
            }
        }
        Remove(body);
        return real;
    };
    const float normal = realSecondsToFall(1.0f);
    const float slow = realSecondsToFall(0.05f);
    // A free fall of 5 units takes sqrt(10 / 9.81), about 1.01 s; the slow run then needs about
    // 20.2 s, well under the limit.
    EXPECT_NEAR(normal, std::sqrt(2.0f * 5.0f / 9.81f), 0.05f);
    EXPECT_NEAR(slow / normal, 20.0f, 20.0f * 0.05f);
}

} // namespace
} // namespace Engine::Test
