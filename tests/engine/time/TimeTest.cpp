/*
 * Checks how frame time becomes fixed steps, scaled time and unscaled time. Most tests fix the
 * frame length, run frames on a runtime and read back what a counting component saw; the last
 * drives a bare time object directly. No real clock is involved, so the expected numbers are exact
 * sums of frame lengths.
 */
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

namespace
{

class StepCounter final : public Engine::Component
{
    VL_COMPONENT(StepCounter)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::FixedUpdate | Engine::ETick::Update;
    int steps = 0;
    float stepDelta = 0.0f;
    float frameDelta = 0.0f;

protected:
    void FixedUpdate() override
    {
        // The same time query is made here and in Update, so the two fields show which delta each
        // phase sees.
        ++steps;
        stepDelta = GetWorld().GetTime().DeltaTime();
    }
    void Update() override { frameDelta = GetWorld().GetTime().DeltaTime(); }
};

struct StepCase
{
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(FixedStepTest, StepsFollowScaledTime)
{
    const StepCase c = GetParam();
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(c.frameSeconds);
    runtime.GetTime().SetTimeScale(c.timeScale);
    auto* counter = runtime.GetWorld().CreateObject("counter").AddComponent<StepCounter>();
    // The argument has no bearing on the result: the fixed frame delta set above supplies the
    // length of each frame.
    for (int i = 0; i < c.frames; ++i)
        runtime.RunFrame(0.0f);
    EXPECT_EQ(counter->steps, c.expectedSteps);
}

// With a 0.02 s step, the first four rows follow frameSeconds * timeScale * frames / 0.02. The
// fourth is 0.02 * 0.05 = 0.001 s per frame, so 40 frames make 0.04 s, or 2 steps.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(StepCase{0.04f, 1.0f, 1, 2},   // two steps in a 0.04 s frame
                                           StepCase{0.04f, 0.0f, 10, 0},  // none while paused
                                           StepCase{0.01f, 1.0f, 4, 2},   // one every other frame
                                           StepCase{0.02f, 0.05f, 40, 2}, // twenty times rarer
                                           StepCase{1.0f, 1.0f, 1, 8}));  // clamped frame, capped steps

TEST(TimeTest, DeltaReadsTheStepInsideFixedUpdateAndTheFrameOutside)
{
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(0.04f);
    runtime.GetTime().SetTimeScale(0.5f);
    auto* counter = runtime.GetWorld().CreateObject("counter").AddComponent<StepCounter>();
    runtime.RunFrame(0.0f);
    runtime.RunFrame(0.0f);
    EXPECT_FLOAT_EQ(counter->stepDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.02f);
    EXPECT_FLOAT_EQ(runtime.GetTime().UnscaledDeltaTime(), 0.04f);
    // Two frames of 0.04 s at half speed give 0.04 s of game time and 0.08 s unscaled.
    EXPECT_NEAR(runtime.GetTime().GameTime(), 0.04, 1e-6);
    EXPECT_NEAR(runtime.GetTime().UnscaledTime(), 0.08, 1e-6);
}

TEST(TimeTest, LongFramesAreClampedAndBadSettingsRefused)
{
    Engine::Time time;
    time.BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), time.MaximumDeltaTime());
    // Swallows the reports the two refused setters raise, which would otherwise go to the default
    // handler.
    Engine::SetFailureHandler([](const std::string&) {});
    time.SetTimeScale(-1.0f);
    time.SetFixedDeltaTime(0.0f);
    Engine::ResetFailureHandler();
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
}

} // namespace
