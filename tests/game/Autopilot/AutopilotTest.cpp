/*
 * Flies scripted routes through real levels without a window and checks how each run's end is
 * reported: its result, exit code and failure text. The small builders at the top make the steps.
 * AutopilotTest::Fly then starts an application, loads the level, adds the route and hands it to
 * AutopilotRunner, which returns the pilot with its report. Each case gets an application of its
 * own. The last test needs none of this, as it only checks how a world direction becomes a finger
 * offset on the screen.
 */
#include "game/Autopilot/AutopilotRoute.h"
#include "game/Autopilot/AutopilotRunner.h"
#include "game/Opponents/ComputerPlayerController.h"

#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using DefaultNamespace::Autopilot;
using DefaultNamespace::AutopilotStep;
using DefaultNamespace::EAutopilotStep;

AutopilotStep Step(EAutopilotStep kind, float seconds = 0.0f, std::string state = {})
{
    AutopilotStep step;
    step.kind = kind;
    step.seconds = seconds;
    step.state = std::move(state);
    return step;
}

// A point on the ground plane, with y at 0. The kind is not set, so this relies on AutopilotStep's
// default being the walk to a position.
AutopilotStep Waypoint(float x, float z, float radius = 1.0f)
{
    AutopilotStep step;
    step.position = {x, 0.0f, z};
    step.radius = radius;
    return step;
}

AutopilotStep Hold(glm::vec2 direction, float seconds)
{
    AutopilotStep step = Step(EAutopilotStep::Hold, seconds);
    step.direction = direction;
    return step;
}

// The 5 s stay below the 10 s route timeout of the cases that use this, so the step can end the
// run before the route's clock does.
AutopilotStep Target(EAutopilotStep kind, std::string target)
{
    AutopilotStep step = Step(kind, 5.0f);
    step.target = std::move(target);
    return step;
}

// Level 01 headless, with a route of the case's own added to it, flown to
// its end: how each way a run can end is reported.
class AutopilotTest : public testing::Test
{
protected:
    std::unique_ptr<Autopilot> Fly(std::vector<AutopilotStep> steps, float timeout,
                                   const char* scene = "Scenes/Levels/Level 01",
                                   const std::function<void(Engine::World&)>& before = {})
    {
        std::string error;
        // Fly returns a value, and the fatal ASSERT_ macros compile only in functions returning
        // void. Hence EXPECT_ here, and the callers assert on the pilot.
        EXPECT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error));
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        auto load = app->Scenes().LoadScene(scene, Engine::ELoadMode::Additive);
        // Loading takes frames to finish. The cap of 10 turns a load that hangs into a failed
        // check below instead of an endless loop.
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            app->GetRuntime().RunFrame(0.0f);
        EXPECT_TRUE(load->IsDone() && !load->Failed());
        auto* route =
            app->GetWorld().CreateObject("Test Route").AddComponent<DefaultNamespace::AutopilotRoute>();
        // The runner is given this same name further down, so the two must match.
        route->routeName = "test";
        route->steps = std::move(steps);
        route->timeout = timeout;
        // Runs once the scene is loaded, so its objects can be found, and before the flight
        // begins. The test for empty matters, as calling an empty std::function throws.
        if (before)
            before(app->GetWorld());
        std::unique_ptr<Autopilot> pilot =
            DefaultNamespace::AutopilotRunner::Run(*app, load->Scene(), "test", 0, error);
        EXPECT_TRUE(pilot) << error;
        return pilot;
    }

    // Covers a test that an ASSERT_ left before the reset at the end of its loop.
    void TearDown() override { app.reset(); }

    std::unique_ptr<Engine::Application> app;
};

TEST_F(AutopilotTest, EveryWayARunEndsIsReportedWithItsExitStatus)
{
    struct Case
    {
        const char* name;
        std::vector<AutopilotStep> steps;
        float timeout;
        Autopilot::EResult result;
        int exitCode;
        // A part of the expected message, looked up with find, so the wording around it may
        // change.
        const char* failure;
    };
    // Each case sets its limits so that only one can end the run: the expected state gives up
    // after 0.5 s of the route's 10, while the wait of 5 s outlasts a route of 1 s.
    const std::vector<Case> cases = {
        {"an expectation that never comes",
         {Step(EAutopilotStep::ExpectState, 0.5f, "dead")},
         10.0f,
         Autopilot::EResult::Failed,
         4,
         "expected the state \"dead\" within 0.5 s"},
        {"a death the route did not plan for",
         // Past the end of the start's side rail, then off the side.
         {Waypoint(0.0f, 8.0f), Waypoint(2.0f, 13.6f, 0.5f), Hold({1, 0}, 4.0f)},
         20.0f,
         Autopilot::EResult::Lost,
         1,
         ""},
        {"the route's time running out",
         {Step(EAutopilotStep::Wait, 5.0f)},
         1.0f,
         Autopilot::EResult::Timeout,
         3,
         "did not end within 1 s"},
        {"a revive granted to the living",
         {Step(EAutopilotStep::Tap, 0.1f), Step(EAutopilotStep::Revive)},
         10.0f,
         Autopilot::EResult::Failed,
         4,
         "the player is alive"},
        // Level 01 has no opponents, throwables or pads: a route that names
        // one is misauthored, not a run to let time out.
        {"an attack on an opponent the level lacks",
         {Target(EAutopilotStep::Attack, "Guard X")},
         10.0f,
         Autopilot::EResult::Failed,
         4,
         "no opponent \"Guard X\""},
        {"a throwable the level lacks",
         {Target(EAutopilotStep::PickUp, "Crate X")},
         10.0f,
         Autopilot::EResult::Failed,
         4,
         "no throwable \"Crate X\""},
        {"a pad the level lacks",
         {Target(EAutopilotStep::StepOn, "Pad X")},
         10.0f,
         Autopilot::EResult::Failed,
         4,
         "no detonator pad \"Pad X\""},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Autopilot> pilot = Fly(c.steps, c.timeout);
        ASSERT_TRUE(pilot) << c.name;
        const Autopilot::Report& report = pilot->GetReport();
        // On a mismatch the whole report is printed, since the result alone does not tell which
        // step went wrong.
        EXPECT_EQ(report.result, c.result) << c.name << "\n" << pilot->ReportText();
        EXPECT_EQ(pilot->ExitCode(), c.exitCode) << c.name;
        EXPECT_NE(report.failure.find(c.failure), std::string::npos) << c.name << ": " << report.failure;
        EXPECT_NE(pilot->ReportText().find(std::string("result: ") + Autopilot::ResultName(c.result)),
                  std::string::npos)
            << c.name;
        if (c.result == Autopilot::EResult::Lost)
        {
            EXPECT_EQ(report.deaths, 1) << c.name;
        }
        // Fly assigns a new application to the same pointer, which would build it while the old
        // one still lives. The reset keeps the two from overlapping.
        app.reset();
    }
}

// Waiting out a laser in the combat level: a route that has lost track of
// the fight (a lookout that is not there or already down, a wait shorter
// than his search) fails at once naming the step and where the player is,
// instead of standing there until the route's time runs out.
TEST_F(AutopilotTest, WaitingOutALaserThatCannotEndFailsNamingTheStep)
{
    const auto wait = [](const char* target, float seconds)
    {
        AutopilotStep step = Target(EAutopilotStep::WaitOutLaser, target);
        // Replaces the 5 s that Target() sets.
        step.seconds = seconds;
        return step;
    };
    // Set-up, not the proof: opponents taken out of the fight before the run.
    const auto down = [](std::vector<std::string> names)
    {
        // The names are captured by copy, because the returned function runs inside Fly, long
        // after this parameter is gone.
        return [names](Engine::World& world)
        {
            for (auto* opponent : world.FindObjectsOfType<DefaultNamespace::ComputerPlayerController>())
            {
                // The name is matched against the opponent's own object and its parent's, as the
                // controller may sit on a child of the named object. A root object has no parent,
                // hence the null check.
                const Engine::Transform* parent = opponent->GetTransform().Parent();
                for (const std::string& name : names)
                    if (opponent->Owner().Name() == name ||
                        (parent != nullptr && parent->Owner().Name() == name))
                        opponent->Die();
            }
        };
    };
    struct Case
    {
        const char* name;
        std::vector<AutopilotStep> steps;
        std::function<void(Engine::World&)> before;
        const char* failure;
    };
    // The step numbers in the messages count from 0, so "step 3" is the fourth step. The last text
    // stops after "player at" because the coordinates that follow depend on the flight.
    const std::vector<Case> cases = {
        {"a lookout the level lacks",
         {wait("Nobody", 5.0f)},
         {},
         "step 0 (WaitOutLaser \"Nobody\"): no opponent"},
        {"a lookout already down", {wait("Lookout", 5.0f)}, down({"Lookout"}), "\"Lookout\" is already dead"},
        // Seen in the open by the gate's lookout, back out of his sight: his
        // search outlasts a half-second wait.
        {"a laser still up when the wait runs out",
         {Waypoint(-2.0f, 1.0f, 1.0f), Waypoint(-1.8f, 6.0f, 0.4f), Waypoint(-1.8f, 1.5f, 0.5f),
          wait("Lookout", 0.5f)},
         {},
         "step 3 (WaitOutLaser \"Lookout\"): the laser of \"Lookout\" was still up after 0.5 s (player at"},
    };
    for (const Case& c : cases)
    {
        // 60 s for the route is far more than the steps ask for, so a Failed result shows that the
        // step gave up and not the clock.
        std::unique_ptr<Autopilot> pilot = Fly(c.steps, 60.0f, "Scenes/Levels/Level 15", c.before);
        ASSERT_TRUE(pilot) << c.name;
        EXPECT_EQ(pilot->GetReport().result, Autopilot::EResult::Failed) << c.name << "\n"
                                                                         << pilot->ReportText();
        EXPECT_NE(pilot->GetReport().failure.find(c.failure), std::string::npos)
            << c.name << ": " << pilot->GetReport().failure;
        app.reset();
    }
}

TEST(AutopilotFingerTest, TheStickPointsTheWayTheWorldDoesFromTheCamerasView)
{
    const glm::ivec2 screen{540, 960};
    // The reach is measured against the screen's width of 540, not its height.
    const float full = Autopilot::cFullReach * 540.0f;
    struct Case
    {
        glm::vec2 world;
        float magnitude;
        glm::vec2 offset;
    };
    // Only the direction of the world vector counts: 10 units ahead at magnitude 1 gives the full
    // reach, 1 unit back at 0.5 gives half. A zero vector gives no offset, where normalising it
    // would divide by 0, and a magnitude of 7 is held to 1.
    for (const Case& c :
         {Case{{0, 10}, 1.0f, {0, full}}, Case{{-3, 0}, 1.0f, {-full, 0}},
          Case{{0, -1}, 0.5f, {0, -0.5f * full}}, Case{{0, 0}, 1.0f, {0, 0}}, Case{{1, 0}, 7.0f, {full, 0}}})
    {
        const glm::vec2 offset = Autopilot::FingerOffset(c.world, c.magnitude, screen);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-3f);
    }
}

} // namespace
