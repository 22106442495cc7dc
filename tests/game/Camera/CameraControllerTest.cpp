/*
 * Checks the camera's smoothing step by itself and then the rig that uses it to follow a target.
 * The fixture sets offset, angle and smoothing times in the settings, installs the camera bindings
 * and creates a rig and a player. Tests move the player, run frames of a fixed length and compare
 * the rig's position with the goal, which is the player's position plus the offset.
 */
#include "game/Camera/CameraController.h"

#include "game/Session/Settings.h"
#include "library/Camera/CameraInstaller.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace
{

using DefaultNamespace::CameraController;

TEST(CameraSmoothTest, ConvergesWithoutOvershootAndStandsStillInAFrameOfNoTime)
{
    struct Case
    {
        float from, to, smoothTime;
    };
    // Covers a rise, a fall, a start already at the goal and a smoothing time of 0, which must not
    // lead to a division by zero.
    const Case cases[] = {{0, 10, 0.15f}, {10, -3, 0.3f}, {5, 5, 0.1f}, {0, 1, 0.0f}};
    for (const Case& c : cases)
    {
        float value = c.from;
        // Smooth() reads and updates the velocity through a reference, so it has to be carried
        // from step to step along with the value.
        float velocity = 0.0f;
        // 200 steps of 1/60 s are about 3.3 s, more than ten times the longest smoothing time in
        // the table.
        for (int i = 0; i < 200; ++i)
        {
            const float next = CameraController::Smooth(value, c.to, velocity, c.smoothTime, 1.0f / 60.0f);
            // The side on which overshoot lies depends on the direction: above the goal when
            // rising, below it when falling.
            EXPECT_TRUE(c.to >= c.from ? next <= c.to + 1e-5f : next >= c.to - 1e-5f)
                << "never past the goal";
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f);
        EXPECT_TRUE(std::isfinite(velocity));
    }
    float velocity = 2.0f;
    EXPECT_EQ(CameraController::Smooth(3.0f, 10.0f, velocity, 0.15f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f) << "no time, no change: no division by it either";
}

// The rig with the game's camera values and a target that runs forward.
class CameraControllerTest : public testing::Test
{
protected:
    CameraControllerTest()
    {
        // A fixed step of 1/60 s makes the results independent of the machine's speed; it also
        // lets Frames() pass 0 to RunFrame() and still move the rig.
        runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        runtime.SetTweens(tweens.get());
        settings->cameraOffset = {0, 10, -7.5f};
        settings->cameraAngle = {50, 0, 0};
        settings->cameraSmoothTime = 0.12f;
        settings->cameraSmoothTimeForward = 0.25f;
        context.BindInstance(settings);
        context.BindInstance(tweens);
        context.Install(installer);
        camera = context.NewComponentOnNewObject<CameraController>("Camera Rig");
        player = &world.CreateObject("Player");
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    glm::vec3 Rig() const { return camera->GetTransform().Position(); }

    // Has to come first: the world reference and the container below are both made from it.
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<DefaultNamespace::Settings> settings = std::make_shared<DefaultNamespace::Settings>();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    LibraryOrlix::Camera::CameraInstaller installer;
    Engine::Container context{world, "Main"};
    CameraController* camera = nullptr;
    Engine::GameObject* player = nullptr;
};

TEST_F(CameraControllerTest, FollowsFromTheOffsetAtTheAngleTheForwardAxisSlower)
{
    camera->SetTarget(player);
    Frames(120);
    EXPECT_LT(glm::distance(Rig(), glm::vec3(0, 10, -7.5f)), 1e-3f);
    EXPECT_LT(glm::distance(camera->GetTransform().EulerAngles(), glm::vec3(50, 0, 0)), 1e-3f);

    // The player jumps 2 m right and 2 m forward: x catches up first.
    player->GetTransform().SetPosition({2, 0, 2});
    Frames(6);
    // The lag is the goal minus the rig. After 0.1 s the forward axis, smoothed over 0.25 s,
    // trails by more than one and a half times the sideways one at 0.12 s.
    const glm::vec3 lag = camera->GetTargetPosition(player->GetTransform().Position()) - Rig();
    EXPECT_GT(lag.z, lag.x * 1.5f);
    EXPECT_GT(lag.x, 0.0f);
    // The offset is simply added: (1, 2, 3) + (0, 10, -7.5) = (1, 12, -4.5).
    EXPECT_EQ(camera->GetTargetPosition({1, 2, 3}), glm::vec3(1, 12, -4.5f));
}

TEST_F(CameraControllerTest, RetargetingRestartsTheSpringsAndClearingLeavesTheCameraWhereItIs)
{
    camera->SetTarget(player);
    player->GetTransform().SetPosition({0, 0, 10});
    Frames(3);
    ASSERT_NE(camera->velocityZ, 0.0f);
    // Setting the same player again counts as a new target too and clears the velocities.
    camera->SetTarget(player);
    EXPECT_EQ(camera->velocityX, 0.0f);
    EXPECT_EQ(camera->velocityZ, 0.0f);

    camera->SetTarget(nullptr);
    const glm::vec3 parked = Rig();
    player->GetTransform().SetPosition({50, 0, 50});
    Frames(10);
    EXPECT_EQ(Rig(), parked);
}

TEST_F(CameraControllerTest, APausedGameKeepsTheCameraFinite)
{
    camera->SetTarget(player);
    player->GetTransform().SetPosition({3, 0, 3});
    Frames(2);
    runtime.GetTime().SetTimeScale(0.0f);
    // Read after the time scale drops to 0, so the exact comparison shows that paused frames do
    // not move the rig at all.
    const glm::vec3 before = Rig();
    Frames(5);
    EXPECT_EQ(Rig(), before);
    EXPECT_TRUE(std::isfinite(Rig().x) && std::isfinite(Rig().z));
}

} // namespace
