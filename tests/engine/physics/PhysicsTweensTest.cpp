/*
 * Checks that tweens on a rigidbody move it through the simulation: walls stop it, its transform
 * follows, and its tweens end when it is destroyed. The fixture plugs a tween manager and a
 * physics system into a runtime, and each test starts tweens and then runs frames for longer than
 * they last.
 */
#include "engine/physics/PhysicsTweens.h"
#include "engine/app/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace
{

class PhysicsTweensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime.SetTweens(&tweens);
        runtime.SetPhysics(&physics);
        runtime.GetTime().SetFixedFrameDelta(0.02f);
    }
    // The runtime outlives the physics member, which is destroyed first, so both pointers are
    // cleared here.
    void TearDown() override
    {
        runtime.SetTweens(nullptr);
        runtime.SetPhysics(nullptr);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.02f);
    }
    Engine::Rigidbody& Ball(glm::vec3 at)
    {
        Engine::GameObject& ball = runtime.GetWorld().CreateObject("Ball");
        ball.GetTransform().SetPosition(at);
        ball.AddComponent<Engine::SphereCollider>()->SetRadius(0.25f);
        auto* body = ball.AddComponent<Engine::Rigidbody>();
        // Without gravity or a ground, the tween is the only thing that sets the ball moving.
        body->SetUseGravity(false);
        return *body;
    }

    Engine::TweenManager tweens;
    Engine::Runtime runtime;
    Engine::PhysicsSystem physics{runtime.GetWorld()};
};

TEST_F(PhysicsTweensTest, MovesAreStoppedByWallsWhereTransformWritesWouldPassThrough)
{
    Engine::GameObject& wall = runtime.GetWorld().CreateObject("Wall");
    wall.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    // The wall covers x = 1.9 to 2.1 and z = -2 to 2. The free ball at z = 3 with radius 0.25
    // passes beside it.
    wall.AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 4.0f, 4.0f});
    Engine::Rigidbody& blocked = Ball({0.0f, 0.0f, 0.0f});
    Engine::Rigidbody& free = Ball({0.0f, 0.0f, 3.0f});
    Frames(1);
    // Five metres in 0.5 s is 25 steps of 0.2 m on average, as much as the wall is thick.
    Engine::TweenRigidbodyMove(tweens, blocked, {5.0f, 0.0f, 0.0f}, 0.5f);
    Engine::TweenRigidbodyMove(tweens, free, {5.0f, 0.0f, 3.0f}, 0.5f);
    Frames(40);
    EXPECT_LT(blocked.Position().x, 1.9f) << "the wall stopped the physics move";
    EXPECT_NEAR(free.Position().x, 5.0f, 0.02f);
    EXPECT_NEAR(free.GetTransform().Position().x, 5.0f, 0.02f) << "the transform follows the body";
}

TEST_F(PhysicsTweensTest, KinematicBodiesRiseAndTurnAndTheTweenGoesWithTheBody)
{
    Engine::Rigidbody& lift = Ball({0.0f, 0.0f, 0.0f});
    lift.SetIsKinematic(true);
    Frames(1);
    const glm::quat turned = Engine::Math::AngleAxis(90.0f, Engine::Math::cUp);
    // The move and the turn run on the same body at the same time; neither may cancel the other.
    Engine::TweenRigidbodyMoveY(tweens, lift, 2.0f, 0.4f);
    Engine::TweenRigidbodyRotate(tweens, lift, turned, 0.4f);
    Frames(30);
    EXPECT_NEAR(lift.Position().y, 2.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(lift.Rotation(), turned)), 1.0f - 1e-5f);

    Engine::TweenRigidbodyMove(tweens, lift, {0.0f, 5.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&lift));
    runtime.GetWorld().Destroy(lift.Owner());
    // One frame is far too short to finish a one-second tween, so a count of zero means that it
    // was removed along with the body.
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

} // namespace
