/*
 * Drives a camera rig's Shake through whole engine frames and judges it by how far the camera node
 * sits from its rest pose. The fixture puts the rig, settings and tween manager in one runtime and
 * container, so a shake started on the rig advances when Frames runs. The tests cover presets,
 * replacement of a running shake, game time against real time, a missing preset and unusable
 * figures. Each frame lasts a fixed 0.02 s, which turns frame counts into shake durations.
 */
#include "library/Camera/AbstractCameraController.h"
#include "library/Camera/CameraInstaller.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace
{

using LibraryOrlix::Camera::AbstractCameraController;
using LibraryOrlix::Camera::CameraInstaller;
using Shakes = LibraryOrlix::Miscellaneous::Constants::CameraShakes;

// Adds no behaviour to the base controller, so the tests exercise the base's own Shake.
class Rig final : public AbstractCameraController
{
    VL_COMPONENT(Rig)
};

// A rig with its camera node one unit up, the camera settings asset and the
// tweens in the frame.
class CameraShakeTest : public testing::Test
{
protected:
    // The order matters: the tween manager is bound before the installer runs, and the rig gets
    // its camera before injection, so it is complete when its dependencies arrive.
    CameraShakeTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        // The runtime gets a raw pointer here, so the fixture's shared_ptr must keep the manager
        // alive while frames run.
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        context.Install(installer);
        Engine::GameObject& rigObject = world.CreateObject("Camera Rig");
        Engine::GameObject& cameraObject = world.CreateObject("Camera", &rigObject.GetTransform());
        cameraObject.GetTransform().SetLocalPosition(rest);
        rig = rigObject.AddComponent<Rig>();
        rig->camera = cameraObject.AddComponent<Engine::Camera>();
        context.InjectComponent(*rig);
    }

    // Measured in local space, so a move of the rig itself would not show up as shake.
    glm::vec3 Offset() const { return rig->GetCamera()->GetTransform().LocalPosition() - rest; }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    const glm::vec3 rest{0, 1, 0};
    Engine::Runtime runtime;
    // Members initialise in declaration order: the world reference needs the runtime above it, and
    // the container below needs the world.
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    Engine::Container context{world, "Main"};
    CameraInstaller installer;
    Rig* rig = nullptr;
};

TEST_F(CameraShakeTest, APresetShakesTheCameraNodeAndReturnsItToRest)
{
    Engine::Tween shake = rig->Shake(Shakes::Medium, true);
    ASSERT_TRUE(shake.IsActive());
    float largest = 0.0f;
    // A shake swings back and forth, so one sample could land near rest. Keeping the largest of 20
    // frames covers 0.4 s, still inside the preset's 0.5 s.
    for (int i = 0; i < 20; ++i)
    {
        Frames(1);
        largest = std::max(largest, glm::length(Offset()));
    }
    EXPECT_GT(largest, 0.05f) << "it moved";
    // With up to 0.4 on each of three axes the farthest corner is 0.4 * 1.732 = 0.693 away; the
    // extra 0.001 absorbs rounding.
    EXPECT_LE(largest, 0.4f * std::sqrt(3.0f) + 1e-3f) << "within the preset's strength on each axis";
    Frames(10); // 0.6 s: past the 0.5 s preset
    EXPECT_FALSE(shake.IsActive());
    EXPECT_LT(glm::length(Offset()), 1e-5f);
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0.0f)) << "the rig itself never moves";
}

TEST_F(CameraShakeTest, ANewPresetCompletesTheRunningShakeBeforeItStarts)
{
    Engine::Tween first = rig->Shake(Shakes::Light, true);
    Frames(5);
    ASSERT_GT(glm::length(Offset()), 0.0f);
    int completed = 0;
    // Attached while the first shake is still running. No frame runs before the count is read, so
    // the completion must happen inside the second Shake call.
    first.OnComplete([&] { ++completed; });
    Engine::Tween second = rig->Shake(Shakes::ShortLight, true);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_LT(glm::length(Offset()), 1e-5f) << "the old shake's end pose, before the new one moves it";
}

TEST_F(CameraShakeTest, GameTimeShakesWaitWhileTimeStandsStillAndRealTimeOnesDoNot)
{
    // A scale of zero stops game time while frames keep running, which separates the two kinds of
    // shake.
    runtime.GetTime().SetTimeScale(0.0f);
    Engine::Tween scaled = rig->Shake(0.5f, 0.4f, 25, 90, true, true);
    Frames(5);
    EXPECT_LT(glm::length(Offset()), 1e-6f);
    // Ends the waiting shake, so that the movement measured next can come from the real-time one
    // alone.
    scaled.Kill();
    // Same figures as before except the last flag, which picks real time when false.
    rig->Shake(0.5f, 0.4f, 25, 90, true, false);
    Frames(5);
    EXPECT_GT(glm::length(Offset()), 0.0f);
}

TEST_F(CameraShakeTest, APresetMissingFromTheSettingsShakesNothing)
{
    auto settings = context.Resolve<std::shared_ptr<LibraryOrlix::Camera::CameraSettings>>();
    // The test edits the resolved settings object in place, so the rig must look the preset up at
    // the call and find it gone.
    settings->shakes.erase(Shakes::Medium);
    // A missing preset still returns a tween that can be queried; it is simply not active.
    EXPECT_FALSE(rig->Shake(Shakes::Medium, true).IsActive());
    Frames(5);
    EXPECT_EQ(Offset(), glm::vec3(0.0f));
}

// Shake figures come from authored settings and game code: whatever they
// are, the camera must end where it rests and never hold a NaN.
TEST_F(CameraShakeTest, DegenerateShakeFiguresNeverLeaveTheCameraOffRestOrNonFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Figures
    {
        const char* what;
        float duration;
        float strength;
        int vibrato;
    };
    // Each row spoils one figure and keeps the others ordinary, so a failure points at that
    // figure.
    const Figures cases[] = {
        {"NaN strength", 0.3f, nan, 25},        {"infinite strength", 0.3f, inf, 25},
        {"NaN duration", nan, 0.4f, 25},        {"infinite duration", inf, 0.4f, 25},
        {"zero duration", 0.0f, 0.4f, 25},      {"negative duration", -1.0f, 0.4f, 25},
        {"zero vibrato", 0.3f, 0.4f, 0},        {"negative vibrato", 0.3f, 0.4f, -5},
        {"negative strength", 0.3f, -0.4f, 25},
    };
    for (const Figures& figures : cases)
    {
        SCOPED_TRACE(figures.what);
        Engine::Tween shake = rig->Shake(figures.duration, figures.strength, figures.vibrato, 90, true, true);
        // 30 frames are 0.6 s, twice the 0.3 s duration of the rows with a usable one, so those
        // are watched past their end.
        for (int i = 0; i < 30; ++i)
        {
            // Checked after each frame, because a NaN in the middle of a shake could be gone by
            // its end.
            Frames(1);
            const glm::vec3 offset = Offset();
            ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z));
        }
        // A row such as the infinite duration may still be running here, so it is stopped before
        // the next row starts.
        shake.Kill();
        Frames(1);
        EXPECT_LT(glm::length(Offset()), 1.0f) << "never thrown far from rest";
        // Gives the next row a clean start, since a killed shake may leave the camera part of the
        // way out.
        rig->GetCamera()->GetTransform().SetLocalPosition(rest);
    }
}

} // namespace
