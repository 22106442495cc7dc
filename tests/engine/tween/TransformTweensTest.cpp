/*
 * Tests the tweens that move, rotate, scale, shake and punch scene transforms, with a runtime
 * updating the tween manager each frame. A test creates objects in the runtime's world, starts
 * tweens on their transforms, runs frames of 0.01 s and reads the transforms back. Several tests
 * also cover lifetime: a tween is tied to the object it drives and must stop when that object is
 * destroyed. Others find tweens through the address of their target to complete, kill or query
 * them.
 */
#include "engine/tween/TransformTweens.h"
#include "engine/app/Runtime.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace
{

using Engine::EEase;
using Engine::Tween;

// The tween manager plugged into a real runtime at 100 frames per second.
class TransformTweensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime advances tweens only through a manager it has been given, so this has to
        // come before the first frame.
        runtime.SetTweens(&tweens);
        runtime.GetTime().SetFixedFrameDelta(0.01f);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.01f);
    }
    // The returned reference belongs to the world and is valid only until the object is destroyed
    // and flushed. A null parent makes a root object.
    Engine::Transform& Make(const char* name, Engine::Transform* parent = nullptr)
    {
        return runtime.GetWorld().CreateObject(name, parent).GetTransform();
    }

    // Declared before the runtime, so it is destroyed after it; the runtime works with this
    // manager's address.
    Engine::TweenManager tweens;
    Engine::Runtime runtime;
};

TEST_F(TransformTweensTest, RuntimeDrivesScaledAndUnscaledTweens)
{
    Engine::Transform& camera = Make("Camera");
    Engine::Transform& popup = Make("Popup");
    Engine::TweenPosition(tweens, camera, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(EEase::Linear);
    Engine::TweenLocalPositionY(tweens, popup, 400.0f, 1.0f).SetEase(EEase::Linear).SetUnscaled();
    // Fifty frames are 0.5 s of real time but 0.025 s of game time. The unscaled popup is
    // therefore halfway to 400, while the camera has covered 10 * 0.025 = 0.25.
    runtime.GetTime().SetTimeScale(0.05f);
    Frames(50);
    EXPECT_NEAR(popup.LocalPosition().y, 200.0f, 1e-2f);
    EXPECT_NEAR(camera.Position().x, 0.25f, 1e-3f);
    Frames(50);
    EXPECT_FLOAT_EQ(popup.LocalPosition().y, 400.0f);
    EXPECT_NEAR(camera.Position().x, 0.5f, 1e-3f);
}

TEST_F(TransformTweensTest, SingleAxesAreIndependent)
{
    Engine::Transform& body = Make("Body");
    body.SetPosition({1.0f, 2.0f, 3.0f});
    Engine::TweenPositionY(tweens, body, 5.0f, 0.2f).SetEase(EEase::Linear);
    Engine::TweenPositionZ(tweens, body, -3.0f, 0.4f).SetEase(EEase::Linear);
    // After 0.2 s the y tween is done and z is halfway from 3 to -3, at 0. If either tween wrote
    // back the whole position it started from, it would undo the other's axis.
    Frames(20);
    EXPECT_NEAR(body.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(body.Position().z, 0.0f, 1e-4f);
    Frames(20);
    EXPECT_NEAR(body.Position().z, -3.0f, 1e-5f);
}

TEST_F(TransformTweensTest, RotationsScaleAndLocalSpace)
{
    Engine::Transform& parent = Make("Parent");
    parent.SetPosition({0.0f, 10.0f, 0.0f});
    Engine::Transform& visuals = Make("Visuals", &parent);
    visuals.SetLocalRotation(Engine::Math::FromEuler({0.0f, 90.0f, 0.0f}));
    Engine::TweenLocalRotation(tweens, visuals, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.4f);
    Engine::TweenLocalScale(tweens, visuals, 2.0f, 0.4f);
    Engine::TweenLocalPosition(tweens, visuals, {0.0f, 1.0f, 0.0f}, 0.4f);
    Frames(40);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(visuals.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
    EXPECT_EQ(visuals.LocalScale(), glm::vec3(2.0f));
    // The tween works in local space: the parent's 10 plus the local 1 gives 11 in the world.
    EXPECT_NEAR(visuals.Position().y, 11.0f, 1e-5f);

    Engine::Transform& opponent = Make("Opponent");
    Engine::TweenLookRotation(tweens, opponent, {1.0f, 0.0f, 0.0f}, 0.5f);
    Frames(50);
    // Facing along positive x corresponds to a yaw of 90 degrees.
    EXPECT_NEAR(Engine::Math::Yaw(opponent.Rotation()), 90.0f, 1e-3f);

    Engine::Transform& view = Make("View");
    view.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // The y target equals its current angle, so the pitch should change while the yaw holds at 30.
    Engine::TweenLocalEulerAngles(tweens, view, {8.0f, 30.0f, 0.0f}, 0.1f);
    Frames(10);
    EXPECT_NEAR(view.LocalEulerAngles().x, 8.0f, 1e-3f);
    EXPECT_NEAR(view.LocalEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(TransformTweensTest, DestroyedObjectKillsItsTweensSilently)
{
    Engine::Transform& parent = Make("Parent");
    Engine::Transform& child = Make("Child", &parent);
    int calls = 0;
    // Update, completion and kill share one counter, so an unchanged count after the destruction
    // proves that none of the three ran.
    Tween move = Engine::TweenLocalPosition(tweens, child, {5.0f, 0.0f, 0.0f}, 1.0f)
                     .OnUpdate([&] { ++calls; })
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    Frames(10);
    const int before = calls;
    // Destroying the parent takes the child with it; the tween is dropped
    // at its next update, which is before the flush frees the child.
    runtime.GetWorld().Destroy(parent.Owner());
    Frames(3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, before);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TransformTweensTest, TweensOnAFreedObjectNeverTouchIt)
{
    Engine::Transform& node = Make("Node");
    Tween move = Engine::TweenPosition(tweens, node, {1.0f, 0.0f, 0.0f}, 1.0f);
    runtime.GetWorld().Destroy(node.Owner());
    runtime.GetWorld().FlushDestroyed(); // gone before the tween ever ran
    // Completing and updating are separate paths that could write to the target, so both are tried
    // after the object is gone.
    move.Complete();                     // would write into freed memory if unguarded
    tweens.Update(0.1f, 0.1f);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TransformTweensTest, CompleteAndKillByTransform)
{
    Engine::Transform& cameraNode = Make("CameraNode");
    Engine::ShakeSettings shake;
    shake.duration = 1.0f;
    shake.vibrato = 20;
    Engine::ShakeLocalPosition(tweens, cameraNode, shake).SetUnscaled();
    Frames(5);
    EXPECT_NE(cameraNode.LocalPosition(), glm::vec3(0.0f));
    // Tweens are looked up by the transform's address, with no handle kept from the call that
    // started the shake.
    EXPECT_TRUE(tweens.IsTweening(&cameraNode));
    // A new shake first completes the running one: the node is back at rest.
    EXPECT_EQ(tweens.CompleteTweensOf(&cameraNode), 1);
    EXPECT_EQ(cameraNode.LocalPosition(), glm::vec3(0.0f));

    Engine::Transform& button = Make("Button");
    Tween punch = Engine::PunchLocalScale(tweens, button, glm::vec3(0.3f), 0.4f, 10, 1.0f).SetUnscaled();
    // Game time is frozen, so the 40 frames count as 0.4 s only for unscaled tweens, exactly the
    // length of the punch.
    runtime.GetTime().SetTimeScale(0.0f);
    Frames(40);
    EXPECT_FALSE(punch.IsActive()) << "unscaled: runs while the game is paused";
    EXPECT_NEAR(button.LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(TransformTweensTest, RotationAndScaleShakesAndPunchesSettleWhereTheyStarted)
{
    Engine::Transform& node = Make("Node");
    const glm::quat start = Engine::Math::FromEuler({10.0f, 30.0f, 0.0f});
    node.SetLocalRotation(start);
    node.SetLocalScale(glm::vec3(2.0f));
    Engine::ShakeSettings shake;
    shake.duration = 0.5f;
    shake.strength = glm::vec3(0.0f, 0.0f, 20.0f);
    Engine::PunchLocalRotation(tweens, node, {0.0f, 0.0f, 15.0f}, 0.5f, 10, 1.0f);
    Frames(5);
    // Read in mid-punch, as a finished punch is back at the start and would show nothing.
    const glm::vec3 rocked = Engine::Math::ToEuler(node.LocalRotation());
    EXPECT_GT(std::abs(rocked.z), 1.0f) << "rocked about z";
    EXPECT_NEAR(rocked.y, 30.0f, 0.01f) << "only about z";
    // With the 5 frames before, this makes 0.55 s, safely past the 0.5 s duration.
    Frames(50);
    EXPECT_FALSE(tweens.IsTweening(&node));
    EXPECT_GT(std::abs(glm::dot(node.LocalRotation(), start)), 1.0f - 1e-6f);

    Engine::ShakeLocalRotation(tweens, node, shake);
    // The rotation shake used 20 about z; the scale shake gets 0.5 on each axis from the same
    // settings object. Both then run on one node at once, each on its own property.
    shake.strength = glm::vec3(0.5f);
    Engine::ShakeLocalScale(tweens, node, shake);
    Frames(5);
    EXPECT_NE(node.LocalScale(), glm::vec3(2.0f));
    // A dot product clearly below 1 means the rotation has left its start; the checks after the
    // shakes use the same threshold the other way round.
    EXPECT_LT(std::abs(glm::dot(node.LocalRotation(), start)), 1.0f - 1e-6f);
    Frames(50);
    EXPECT_FALSE(tweens.IsTweening(&node));
    EXPECT_NEAR(glm::length(node.LocalScale() - glm::vec3(2.0f)), 0.0f, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(node.LocalRotation(), start)), 1.0f - 1e-6f);
}

TEST_F(TransformTweensTest, GenericSetterTweensBindToComponentsToo)
{
    // How the render and UI facilities bind their properties: the generic
    // setter plus the owning object as the target.
    Engine::GameObject& image = runtime.GetWorld().CreateObject("Image");
    float alpha = 1.0f; // stands for the image colour's alpha
    // The getter and setter refer to a local variable, so it has to outlive the tween. The link
    // makes the tween findable by the object's address and does not affect which value is written.
    tweens.To<float>([&] { return alpha; }, [&](const float& a) { alpha = a; }, 0.0f, 0.5f)
        .SetLink(Engine::ObjectTarget(image));
    Frames(10);
    EXPECT_TRUE(tweens.IsTweening(&image));
    EXPECT_EQ(tweens.KillTweensOf(&image), 1);
    // Killed 0.1 s into a 0.5 s fade, the value stays partway; completing it would have left 0.
    EXPECT_GT(alpha, 0.0f);
}

} // namespace
