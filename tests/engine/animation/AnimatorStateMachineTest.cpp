/*
 * Checks how the animator picks states, blends between them and reports what it is doing. The
 * fixture tests share a small Idle, Run and Punch controller and advance its animator directly;
 * others write a controller of their own to isolate speed, interruption, blending or bad input.
 * Two tests run a whole Runtime with an AnimationSystem attached, so the animator is advanced by
 * the frame loop instead. Clips mostly hold a node at one constant position, which lets the blend
 * weight be read straight from the node's coordinates.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Runtime.h"
#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace AnimationTest;

namespace
{

// Idle and Run loop; the punch (tagged "Punch 1") runs once and hands over
// to Run or Idle by exit time, as the melee state expects.
const std::map<std::string, std::string> cClips = {
    {"idle", R"({"length": 1, "loop": true, "tracks": [
        {"node": "Arm", "property": "position", "keys": [[0, 0,0,0], [1, 0,0,0]]}]})"},
    {"run", R"({"length": 0.5, "loop": true, "tracks": [
        {"node": "Arm", "property": "position", "keys": [[0, 0,2,0], [0.5, 0,2,0]]}]})"},
    {"punch", R"({"length": 0.5, "tracks": [
        {"node": "Arm", "property": "position", "keys": [[0, 0,0,1], [0.5, 0,0,1]]}],
        "parameters": [{"name": "kickVelocity", "keys": [[0, 0], [0.25, 1], [0.5, 0]]}]})"},
};

// The trigger can start Punch from whichever state is playing. Beyond 0.8 of the punch both of its
// exits are open when speed is above 0.15, and the tests expect Run to win, so the conditional
// exit is listed ahead of the unconditional one to Idle.
const char* cLocomotion = R"({
  "parameters": [
    {"name": "speed", "type": "float"},
    {"name": "melee2", "type": "trigger"},
    {"name": "jump", "type": "bool"},
    {"name": "kickVelocity", "type": "float", "default": 0}
  ],
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Run", "clip": "run"},
    {"name": "Punch", "tag": "Punch 1", "clip": "punch"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any State", "to": "Punch", "conditions": [{"parameter": "melee2"}], "duration": 0.125},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.15}],
     "duration": 0.1},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.15}],
     "duration": 0.1},
    {"from": "Punch", "to": "Run", "exitTime": 0.8, "duration": 0.1,
     "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.15}]},
    {"from": "Punch", "to": "Idle", "exitTime": 0.8, "duration": 0.1}
  ]
})";

// Gives each test a fresh world with a character, its Arm child and an animator. No time has
// passed when a test begins, and no system advances the animator behind its back.
class AnimatorStateMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = &world.CreateObject("Character");
        arm = &world.CreateObject("Arm", &root->GetTransform());
        animator = root->AddComponent<Engine::Animator>(Controller(cLocomotion, cClips));
    }

    // Both names are copied into strings, so they do not depend on the temporary state info they
    // are read from.
    std::string Current() const { return std::string(animator->GetCurrentAnimatorStateInfo().Name()); }
    std::string Next() const { return std::string(animator->GetNextAnimatorStateInfo().Name()); }

    Engine::World world;
    Engine::GameObject* root = nullptr;
    Engine::GameObject* arm = nullptr;
    Engine::Animator* animator = nullptr;
};

// What the melee state polls, frame by frame, after setting its trigger in
// Update: transitioning into the tag, playing it, transitioning into Idle.
TEST_F(AnimatorStateMachineTest, TriggerTransitionAndTagQueriesAcrossRuntimeFrames)
{
    constexpr float cFrame = 1.0f / 32.0f; // exact in binary, so the frame counts are exact
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(cFrame);
    Engine::GameObject& character = runtime.GetWorld().CreateObject("Character");
    runtime.GetWorld().CreateObject("Arm", &character.GetTransform());
    Engine::AnimationSystem system(runtime.GetWorld());
    // From here on RunFrame advances the animators this system knows about; the test makes no
    // Advance call of its own.
    runtime.SetAnimation(&system);
    Engine::Animator* a = character.AddComponent<Engine::Animator>(Controller(cLocomotion, cClips));
    ASSERT_EQ(system.AnimatorCount(), 1u);

    // The phases are passed strictly in order and at most one per frame, so a step that is skipped
    // leaves the loop waiting and shows up as a missing entry in phaseFrames.
    enum class EPhase
    {
        WaitTransitionIntoTag,
        WaitPlayingTag,
        WaitHandOver,
        Done
    };
    EPhase phase = EPhase::WaitTransitionIntoTag;
    std::vector<int> phaseFrames;
    a->SetTrigger("melee2");
    EXPECT_FALSE(a->IsInTransition()) << "nothing changes before the animation stage runs";
    // The limit of 60 frames turns a transition that does not come into a failed test instead of
    // an endless loop.
    for (int frame = 0; frame < 60 && phase != EPhase::Done; ++frame)
    {
        runtime.RunFrame(cFrame);
        const auto next = a->GetNextAnimatorStateInfo();
        const auto current = a->GetCurrentAnimatorStateInfo();
        const bool inTransition = a->IsInTransition();
        switch (phase)
        {
        case EPhase::WaitTransitionIntoTag:
            // During a crossfade the state being entered is "next" and the one being left is still
            // "current".
            if (inTransition && next.IsTag("Punch 1"))
            {
                phaseFrames.push_back(frame);
                EXPECT_TRUE(current.IsName("Idle"));
                phase = EPhase::WaitPlayingTag;
            }
            break;
        case EPhase::WaitPlayingTag:
            // Once the fade is over the entered state has become "current", so the tag has to be
            // looked up there.
            if (!inTransition && current.IsTag("Punch 1"))
            {
                phaseFrames.push_back(frame);
                phase = EPhase::WaitHandOver;
            }
            break;
        case EPhase::WaitHandOver:
            if (inTransition && (next.IsName("Run") || next.IsName("Idle")))
            {
                phaseFrames.push_back(frame);
                EXPECT_TRUE(next.IsName("Idle")) << "speed is 0";
                EXPECT_GE(current.normalizedTime, 0.8f);
                phase = EPhase::Done;
            }
            break;
        case EPhase::Done:
            break;
        }
    }
    // Must stop the test here if a phase is missing, because the elements are indexed below.
    ASSERT_EQ(phaseFrames.size(), 3u);
    // The trigger is seen in the first frame; the 0.125 s fade is over after
    // four frames of 1/32 s; the exit at 0.8 of the 0.5 s clip is tested on
    // the time the punch had after the previous frame (0.4 s = 13 × 1/32 −
    // 0.125 s of fade already played).
    EXPECT_EQ(phaseFrames[0], 0);
    // 0.125 s is four frames of 1/32 s, numbered 0 to 3.
    EXPECT_EQ(phaseFrames[1], 3);
    // After frame 11 the punch has played 12/32 s, or 0.75 of its clip; after frame 12 it is 13/32
    // s, or 0.8125. Frame 13 is therefore the first to begin beyond the exit time of 0.8.
    EXPECT_EQ(phaseFrames[2], 13);
    EXPECT_FALSE(a->GetBool("melee2")) << "the transition consumed its trigger";
}

TEST_F(AnimatorStateMachineTest, TriggerSetTwiceBeforeConsumptionFiresOnce)
{
    animator->SetTrigger("melee2");
    animator->SetTrigger("melee2");
    int punchesEntered = 0;
    bool wasPunch = false;
    // Two seconds leave room for a second punch, had the second call been queued.
    for (int frame = 0; frame < 120; ++frame)
    {
        animator->Advance(1.0f / 60.0f);
        // Looks at the state being entered during a fade and at the playing state otherwise. The
        // punch then counts from the start of its fade in to the start of its fade out, without a
        // gap when it turns from next into current.
        const bool punch = animator->IsInTransition()
                               ? animator->GetNextAnimatorStateInfo().IsTag("Punch 1")
                               : animator->GetCurrentAnimatorStateInfo().IsTag("Punch 1");
        if (punch && !wasPunch)
            ++punchesEntered;
        wasPunch = punch;
    }
    EXPECT_EQ(punchesEntered, 1);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorStateMachineTest, UnusedTriggerStaysSetUntilResetOrUsed)
{
    animator->SetFloat("speed", 1.0f);
    // 0.2 s, twice the length of the crossfade into Run.
    Frames(*animator, 12);
    EXPECT_EQ(Current(), "Run");
    animator->SetTrigger("melee2");
    // The reset comes before the next Advance, so the animator has had no chance to act on the
    // trigger. Without it Punch would start, since its transition applies from Run too.
    animator->ResetTrigger("melee2");
    Frames(*animator, 12);
    EXPECT_EQ(Current(), "Run") << "a reset trigger fires nothing";
}

TEST_F(AnimatorStateMachineTest, ExitTimeHandsOverToRunOrIdleBySpeed)
{
    struct Case
    {
        float speed;
        const char* expected;
    };
    for (const Case& c : {Case{0.0f, "Idle"}, Case{0.5f, "Run"}})
    {
        SCOPED_TRACE(c.expected);
        // Puts speed back to its default as well as the state, so the second case does not inherit
        // anything from the first.
        animator->Rebind();
        animator->SetTrigger("melee2");
        // About 0.167 s: past the 0.125 s fade and well short of the exit at 0.4 s, so the speed
        // set next is in place before the exit is decided.
        Frames(*animator, 10); // into the punch
        ASSERT_EQ(Current(), "Punch");
        animator->SetFloat("speed", c.speed);
        // Another 0.667 s covers the exit at 0.4 s and the 0.1 s fade that follows.
        Frames(*animator, 40);
        EXPECT_EQ(Current(), c.expected);
    }
}

TEST_F(AnimatorStateMachineTest, FloatCurveDrivesParameterAndFallsBackToDefault)
{
    animator->SetTrigger("melee2");
    // 0.1 s crossfade: the parameter is the blend of the punch's curve and
    // the parameter's default (no other clip writes it).
    float peak = 0.0f;
    const float dt = 0.01f;
    for (int i = 0; i < 40; ++i)
    {
        animator->Advance(dt);
        // The punch lasts 0.5 s, so its normalised time times 0.5 is the clip time in seconds.
        const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime * 0.5f;
        // Compared only outside crossfades, where the curve has full weight and is not mixed with
        // the default.
        if (!animator->IsInTransition() && animator->GetCurrentAnimatorStateInfo().IsName("Punch"))
        {
            // The curve is a triangle, rising to 1 at 0.25 s and falling back to 0 at 0.5 s. At
            // 0.1 s it gives 0.1 / 0.25 = 0.4, and at 0.4 s again 0.1 / 0.25 = 0.4.
            const float expected = t <= 0.25f ? t / 0.25f : (0.5f - t) / 0.25f;
            EXPECT_NEAR(animator->GetFloat("kickVelocity"), expected, 1e-3f) << "at " << t;
        }
        peak = std::max(peak, animator->GetFloat("kickVelocity"));
    }
    // A step of 0.01 s moves the curve by 0.04, so the sample nearest the top may fall short of 1
    // by up to 0.02.
    EXPECT_NEAR(peak, 1.0f, 0.02f);
    Frames(*animator, 30);
    EXPECT_EQ(Current(), "Idle");
    // With the punch gone no clip writes the parameter, and it is back at its default instead of
    // holding the curve's last value.
    EXPECT_FLOAT_EQ(animator->GetFloat("kickVelocity"), 0.0f);
}

TEST_F(AnimatorStateMachineTest, CrossfadeBlendsThePose)
{
    animator->SetFloat("speed", 1.0f);
    animator->Advance(0.05f); // transition starts and is halfway through
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->TransitionProgress(), 0.5f, 1e-4f);
    // Idle holds the arm at y = 0 and Run at y = 2, so an even blend puts it at 1.
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    animator->Advance(0.05f);
    // The second 0.05 s completes the 0.1 s fade, and the same Advance that reaches the end also
    // closes the transition.
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, RebindRestoresDefaultStatePoseAndParameters)
{
    arm->GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f}); // the rest pose, captured at bind
    animator->SetFloat("speed", 1.0f);
    animator->SetBool("jump", true);
    // A third of a second, so the 0.1 s crossfade is over and Run alone sets the pose.
    Frames(*animator, 20);
    ASSERT_EQ(Current(), "Run");
    ASSERT_NEAR(arm->GetTransform().LocalPosition().y, 2.0f, 1e-4f);

    animator->Rebind();
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    EXPECT_FALSE(animator->GetBool("jump"));
    // Idle's own clip would put the arm at the origin. Finding x = 5 shows that Rebind returns the
    // node to its rest pose and does not sample the default state.
    EXPECT_EQ(arm->GetTransform().LocalPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorStateMachineTest, NodesNoClipNamesAreNeverTouched)
{
    Engine::GameObject& visuals = world.CreateObject("Visuals", &root->GetTransform());
    visuals.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Stands for a rotation that other code controls. It is read back here so that the final
    // comparison can be exact: even writing a nearly equal value would be noticed.
    const glm::quat driven = visuals.GetTransform().LocalRotation();
    animator->SetTrigger("melee2");
    Frames(*animator, 60);
    // Restoring rest poses must leave the node alone too, not only playing clips.
    animator->Rebind();
    EXPECT_EQ(visuals.GetTransform().LocalRotation(), driven);
}

TEST_F(AnimatorStateMachineTest, MisuseIsReportedAndIgnored)
{
    // Created before the bad calls so that it catches their reports.
    TestSupport::FailureRecorder failures;
    animator->SetTrigger("nope");
    animator->SetFloat("jump", 1.0f);
    // The float is refused and not converted, or a value of 1 would have read as true.
    EXPECT_FALSE(animator->GetBool("jump"));
    EXPECT_TRUE(failures.Saw("no such parameter"));
    EXPECT_TRUE(failures.Saw("\"jump\" is a bool parameter"));
}

TEST(AnimatorSpeedTest, GlobalTimeScaleAndAnimatorSpeedScaleTime)
{
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(0.1f);
    runtime.GetTime().SetTimeScale(0.5f);
    Engine::AnimationSystem system(runtime.GetWorld());
    runtime.SetAnimation(&system);
    Engine::GameObject& slow = runtime.GetWorld().CreateObject("Slow");
    Engine::GameObject& hud = runtime.GetWorld().CreateObject("Hud");
    // Ten seconds long, so one second of play gives a normalised time of 0.1 without reaching the
    // loop.
    const char* controller = R"({"states": [{"name": "Loop", "clip": {"length": 10, "loop": true}}]})";
    Engine::Animator* scaled = slow.AddComponent<Engine::Animator>(Controller(controller));
    scaled->SetSpeed(2.0f);
    Engine::Animator* real = hud.AddComponent<Engine::Animator>(Controller(controller));
    // This animator follows real frame time, so the global scale of 0.5 does not slow it, as suits
    // an interface that keeps moving while the game is slowed.
    real->unscaledTime = true;
    for (int i = 0; i < 10; ++i)
        runtime.RunFrame(0.1f);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f); // 1 s × 0.5 × 2
    EXPECT_NEAR(real->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);   // 1 s real
    real->SetEnabled(false);
    // Without the switch this frame would have brought it to 0.11.
    runtime.RunFrame(0.1f);
    EXPECT_NEAR(real->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f)
        << "disabled: no time passes";
}

// A moves the node along x and B along y, so each coordinate shows how much of one state is left
// in the pose.
TEST(AnimatorInterruptTest, InterruptedCrossfadeContinuesFromTheBlendedPose)
{
    const char* controller = R"({
      "parameters": [{"name": "a", "type": "trigger"}, {"name": "b", "type": "trigger"}],
      "states": [
        {"name": "Rest", "clip": {"loop": true, "length": 1, "tracks": [{"node": "N", "property": "position", "keys": [[0, 0,0,0]]}]}},
        {"name": "A", "clip": {"loop": true, "length": 1, "tracks": [{"node": "N", "property": "position", "keys": [[0, 10,0,0]]}]}},
        {"name": "B", "clip": {"loop": true, "length": 1, "tracks": [{"node": "N", "property": "position", "keys": [[0, 0,10,0]]}]}}
      ],
      "transitions": [
        {"from": "Any State", "to": "A", "conditions": [{"parameter": "a"}], "duration": 0.2, "interruptible": true},
        {"from": "Any State", "to": "B", "conditions": [{"parameter": "b"}], "duration": 0.2}
      ]
    })";
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("Root");
    Engine::GameObject& node = world.CreateObject("N", &root.GetTransform());
    Engine::Animator* animator = root.AddComponent<Engine::Animator>(Controller(controller));
    animator->SetTrigger("a");
    animator->Advance(0.1f); // halfway to A: x = 5
    ASSERT_NEAR(node.GetTransform().LocalPosition().x, 5.0f, 1e-4f);
    animator->SetTrigger("b");
    // A tiny step lets the interruption happen while B's weight is still only 0.0001 / 0.2 =
    // 0.0005. A pose that restarted from Rest or from full A would show x near 0 or 10.
    animator->Advance(0.0001f);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("B"));
    EXPECT_NEAR(node.GetTransform().LocalPosition().x, 5.0f, 0.01f) << "no snap at the interruption";
    animator->Advance(0.1f);
    // Halfway through B's fade: the frozen x of 5 has dropped to half, and y has risen to half of
    // B's 10.
    EXPECT_NEAR(node.GetTransform().LocalPosition().x, 2.5f, 0.01f);
    EXPECT_NEAR(node.GetTransform().LocalPosition().y, 5.0f, 0.01f);
    animator->Advance(0.1f);
    // The 0.2 s fade is now complete, so nothing of the frozen pose remains and the comparison can
    // be exact.
    EXPECT_EQ(node.GetTransform().LocalPosition(), glm::vec3(0.0f, 10.0f, 0.0f));
}

TEST(AnimatorBlendTest, OneDimensionalBlendWeighsClipsByParameter)
{
    // The motions are listed with the higher threshold first, so the blend cannot rely on their
    // order in the file.
    const char* controller = R"({
      "parameters": [{"name": "speed", "type": "float"}],
      "states": [{"name": "Run", "blend": {"parameter": "speed", "motions": [
        {"threshold": 1, "clip": {"loop": true, "length": 0.5, "tracks": [{"node": "N", "property": "position", "keys": [[0, 4,0,0]]}]}},
        {"threshold": 0, "clip": {"loop": true, "length": 1.5, "tracks": [{"node": "N", "property": "position", "keys": [[0, 0,0,0]]}]}}
      ]}}]
    })";
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("Root");
    Engine::GameObject& node = world.CreateObject("N", &root.GetTransform());
    Engine::Animator* animator = root.AddComponent<Engine::Animator>(Controller(controller));
    struct Case
    {
        float speed;
        float x;
        float length;
    };
    // At 0.25 the clips weigh 0.75 and 0.25: x = 4 × 0.25 = 1, and the length is 1.5 × 0.75 + 0.5
    // × 0.25 = 1.25. Values outside the thresholds, such as -1 and 3, take the nearest clip alone.
    for (const Case& c :
         {Case{-1.0f, 0.0f, 1.5f}, Case{0.25f, 1.0f, 1.25f}, Case{0.5f, 2.0f, 1.0f}, Case{3.0f, 4.0f, 0.5f}})
    {
        animator->SetFloat("speed", c.speed);
        // Each track has a single key, so the step only makes the new weight take effect and its
        // size does not change x.
        animator->Advance(0.01f);
        EXPECT_NEAR(node.GetTransform().LocalPosition().x, c.x, 1e-4f) << c.speed;
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().length, c.length, 1e-4f) << c.speed;
    }
}

TEST(AnimatorHostileTest, NonFiniteTimesAndParametersLeaveThePoseAndEventsSound)
{
    // A blend driven by a speed of distance / 0, and a frame of no length.
    const char* controller = R"({
      "parameters": [{"name": "speed", "type": "float"}],
      "states": [{"name": "Run", "blend": {"parameter": "speed", "motions": [
        {"threshold": 0, "clip": {"loop": true, "length": 1, "events": [{"time": 0.5, "function": "Step"}],
                                  "tracks": [{"node": "N", "property": "position", "keys": [[0, 0,0,0], [1, 2,0,0]]}]}},
        {"threshold": 1, "clip": {"loop": true, "length": 1, "tracks": [{"node": "N", "property": "position", "keys": [[0, 4,0,0]]}]}}
      ]}}]
    })";
    TestSupport::FailureRecorder failures;
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("Root");
    Engine::GameObject& node = world.CreateObject("N", &root.GetTransform());
    auto* recorder = root.AddComponent<EventRecorder>();
    Engine::Animator* animator = root.AddComponent<Engine::Animator>(Controller(controller));
    // Plays a quarter of the first clip, so the pose checked below is one in motion, at x = 0.5,
    // and not simply the start.
    animator->Advance(0.25f);
    const glm::vec3 before = node.GetTransform().LocalPosition();
    animator->SetFloat("speed", std::nanf(""));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f) << "the last good value stays";
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY})
        animator->Advance(bad);
    EXPECT_EQ(node.GetTransform().LocalPosition(), before) << "nothing played";
    // One report for the refused parameter and one for each of the three refused times.
    EXPECT_EQ(failures.messages.size(), 4u);
    // It plays on normally, and an infinite parameter is just the far end.
    animator->Advance(0.5f);
    // The clip goes from 0.25 to 0.75 and crosses the event at 0.5 once, so the refused times
    // neither moved the clock nor raised events.
    EXPECT_EQ(recorder->Count("Step"), 1);
    // Unlike NaN, infinity can be ordered against the thresholds. It clamps to the second clip,
    // which holds x at 4.
    animator->SetFloat("speed", INFINITY);
    animator->Advance(0.1f);
    EXPECT_NEAR(node.GetTransform().LocalPosition().x, 4.0f, 1e-4f);
}

} // namespace
