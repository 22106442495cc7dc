#include "game/Presentation/RotationView.h"

#include "engine/app/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace
{

using DefaultNamespace::RotationView;

// Angle between two rotations, degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(RotationViewTest, SpinsBySpeedTimesFrameTimeInTheChosenClockAndSpace)
{
    struct Case
    {
        const char* what;
        bool scaledTime;
        float timeScale;
        bool useLocalAxis;
        float expectedDegrees; // after 10 frames of 0.02 s at 90 deg/s
    };
    const Case cases[] = {
        {"game time", true, 1.0f, true, 18.0f},        {"game time, slowed", true, 0.5f, true, 9.0f},
        {"game time, paused", true, 0.0f, true, 0.0f}, {"real time, paused game", false, 0.0f, true, 18.0f},
        {"world axis", true, 1.0f, false, 18.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::Runtime runtime;
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.GetTime().SetTimeScale(c.timeScale);
        Engine::GameObject& gem = runtime.GetWorld().CreateObject("Gem");
        // Tilted, so that its own up and the world's up differ.
        const glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        gem.GetTransform().SetRotation(tilt);
        RotationView& view = *gem.AddComponent<RotationView>();
        view.SetSpeed(90.0f);
        view.SetUseLocalAxis(c.useLocalAxis);
        view.scaledTime = c.scaledTime;
        runtime.RunFrame(0.0f); // started: the first frame already turns
        const glm::quat start = gem.GetTransform().Rotation();
        for (int i = 0; i < 10; ++i)
            runtime.RunFrame(0.0f);
        const glm::quat end = gem.GetTransform().Rotation();
        EXPECT_NEAR(AngleBetween(start, end), c.expectedDegrees, 0.05f);
        if (c.expectedDegrees > 0.0f)
        {
            // The axis stays fixed: in its own space for a local axis (its own
            // up does not move), in world space otherwise (world up does not).
            const glm::vec3 axis = c.useLocalAxis ? start * glm::vec3(0, 1, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 turned =
                c.useLocalAxis ? end * glm::vec3(0, 1, 0) : end * glm::inverse(start) * axis;
            EXPECT_NEAR(glm::dot(axis, turned), 1.0f, 1e-4f);
        }
    }

    // A zero axis turns nothing and gives no NaN.
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(0.02f);
    Engine::GameObject& prop = runtime.GetWorld().CreateObject("Prop");
    RotationView& view = *prop.AddComponent<RotationView>();
    view.SetSpeed(90.0f);
    view.SetAxis({0, 0, 0});
    for (int i = 0; i < 3; ++i)
        runtime.RunFrame(0.0f);
    const glm::quat r = prop.GetTransform().Rotation();
    EXPECT_FALSE(std::isnan(r.w));
    EXPECT_FLOAT_EQ(r.w, 1.0f);
}

} // namespace
