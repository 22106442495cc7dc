/*
 * Checks when clip events reach the receivers on the animator's object, and how often. Most tests
 * build an object with a recorder and an animator, advance time by hand and compare the recorded
 * names with counts worked out from the event times. The cases cover loop boundaries, the end of a
 * one-shot clip, both sides of a crossfade, an interrupted crossfade and a receiver that destroys
 * its own object. The last test leaves out the receiver and reads the log instead.
 */
#include "AnimationTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace AnimationTest;

namespace
{

class AnimationEventTest : public ::testing::Test
{
protected:
    // Builds the object under test and points `root` and `recorder` at it. The world owns both, so
    // the pointers hold only until the object's destruction is flushed.
    Engine::Animator& Make(const std::string& controllerJson)
    {
        root = &world.CreateObject("Root");
        recorder = root->AddComponent<EventRecorder>();
        return *root->AddComponent<Engine::Animator>(Controller(controllerJson));
    }

    Engine::World world;
    Engine::GameObject* root = nullptr;
    EventRecorder* recorder = nullptr;
};

TEST_F(AnimationEventTest, LoopingEventIsRaisedOncePerPassWithItsArgument)
{
    Engine::Animator& animator = Make(R"({"states": [{"name": "Loop", "clip": {"length": 1, "loop": true,
        "events": [{"time": 0.5, "function": "OnMelee", "argument": "RightHand"},
                   {"time": 0, "function": "OnStep"},
                   {"time": 1, "function": "OnPassEnd"}]}}]})");
    // Frame lengths that do not divide the clip, one frame longer than a pass.
    struct Case
    {
        float dt;
        int frames;
    };
    // 0.25 s frames put every instance exactly on a frame boundary.
    for (const Case& c : {Case{0.07f, 47}, Case{1.3f, 2}, Case{0.25f, 14}})
    {
        SCOPED_TRACE(c.dt);
        // Starts again from time zero, so the expected counts depend on this case's played time
        // alone.
        animator.Rebind();
        recorder->heard.clear();
        Frames(animator, c.frames, c.dt);
        const float played = c.dt * static_cast<float>(c.frames);
        // The clip lasts 1 s, so whole seconds are whole passes. 47 frames of 0.07 s play 3.29 s:
        // three passes, and the rest of 0.29 does not reach the event at 0.5, giving 3 OnMelee, 4
        // OnStep and 3 OnPassEnd. 14 frames of 0.25 s play 3.5 s, which just reaches it, giving 4
        // OnMelee.
        const int passes = static_cast<int>(played);
        EXPECT_EQ(recorder->Count("OnMelee"), passes + (played - static_cast<float>(passes) >= 0.5f ? 1 : 0));
        EXPECT_EQ(recorder->Count("OnStep"), passes + 1) << "the start of every pass, the first included";
        EXPECT_EQ(recorder->Count("OnPassEnd"), passes) << "an event at the end is not also one at the start";
        for (const auto& heard : recorder->heard)
            if (heard.function == "OnMelee")
            {
                EXPECT_EQ(heard.argument, "RightHand");
                EXPECT_TRUE(heard.hasArgument);
            }
            else
                EXPECT_FALSE(heard.hasArgument);
    }
}

TEST_F(AnimationEventTest, EventAtTheEndOfAOneShotClipIsRaisedOnce)
{
    Engine::Animator& animator = Make(R"({"parameters": [{"name": "climb", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                 {"name": "Climb", "clip": {"length": 0.5, "events": [{"time": 0.5, "function": "OnFinish"}]}}],
      "transitions": [{"from": "Any State", "to": "Climb", "conditions": [{"parameter": "climb"}], "duration": 0.1},
                      {"from": "Climb", "to": "Idle", "exitTime": 1, "duration": 0.1}]})");
    animator.SetTrigger("climb");
    // Two seconds, well beyond the 0.5 s climb and its 0.1 s fade back to Idle. The event lies on
    // the clip's last instant, where the clip is also left, so it could be missed or raised again
    // during the fade.
    Frames(animator, 120);
    EXPECT_EQ(recorder->Count("OnFinish"), 1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimationEventTest, ClipsFadingInAndOutBothRaiseTheirEvents)
{
    // Leaving A at 0.8 with a 0.3 s fade: A's event at 0.9 still fires while
    // it fades out, and B's event at 0.05 fires while B fades in.
    Engine::Animator& animator = Make(R"({
      "states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0.9, "function": "LateInA"}]}},
                 {"name": "B", "clip": {"length": 1, "loop": true, "events": [{"time": 0.05, "function": "EarlyInB"}]}}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 0.8, "duration": 0.3}]})");
    // One second in all. A passes 0.9 while the fade that began at 0.8 is still running, and B has
    // by then played about 0.2 s, beyond its event at 0.05.
    Frames(animator, 60);
    EXPECT_EQ(recorder->Count("LateInA"), 1);
    EXPECT_GE(recorder->Count("EarlyInB"), 1);
}

TEST_F(AnimationEventTest, AnInterruptedCrossfadeRaisesNothingFromTheStateNoLongerShown)
{
    // A punch interrupted by a dodge while it fades in is frozen into the
    // pose that fades out: it must not land its hit later.
    Engine::Animator& animator = Make(R"({
      "parameters": [{"name": "punch", "type": "trigger"}, {"name": "dodge", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "IdleStep"}]}},
                 {"name": "Punch", "clip": {"length": 1, "events": [{"time": 0.3, "function": "OnHit"}]}},
                 {"name": "Dodge", "clip": {"length": 2, "events": [{"time": 0.4, "function": "OnDodge"}]}}],
      "transitions": [
        {"from": "Any State", "to": "Punch", "conditions": [{"parameter": "punch"}], "duration": 0.2, "interruptible": true},
        {"from": "Any State", "to": "Dodge", "conditions": [{"parameter": "dodge"}], "duration": 0.6}]})");
    animator.SetTrigger("punch");
    // Halfway through the 0.2 s fade into Punch, which is marked interruptible so that the dodge
    // can cut in.
    animator.Advance(0.1f);
    animator.SetTrigger("dodge");
    // One more second: enough for the dodge to pass its event at 0.4 and finish its 0.6 s fade.
    // Punch's event at 0.3 and Idle's at 0.5 would also have come due if their clocks had kept
    // running.
    for (int i = 0; i < 10; ++i)
        animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Dodge"));
    EXPECT_EQ(recorder->Count("OnHit"), 0);
    EXPECT_EQ(recorder->Count("IdleStep"), 0) << "the left state is part of the frozen pose too";
    EXPECT_EQ(recorder->Count("OnDodge"), 1) << "the state faded to keeps its events";
}

TEST_F(AnimationEventTest, ReceiverDestroyingItsObjectStopsFurtherEvents)
{
    class Destroyer final : public Engine::Component, public Engine::IAnimationEventReceiver
    {
        VL_COMPONENT(Destroyer)
    public:
        int calls = 0;
        void OnAnimationEvent(std::string_view, std::string_view, bool) override
        {
            ++calls;
            GetWorld().Destroy(Owner());
        }
    };
    Engine::Animator& animator = Make(R"({"states": [{"name": "S", "clip": {"length": 1,
        "events": [{"time": 0.1, "function": "First"}, {"time": 0.2, "function": "Second"}]}}]})");
    Destroyer* destroyer = root->AddComponent<Destroyer>();
    // One frame that spans both events, so the second is already due when the first one's receiver
    // destroys the object.
    animator.Advance(0.5f);
    EXPECT_EQ(destroyer->calls, 1);
    // The event being delivered still reaches the other receiver on the object.
    EXPECT_EQ(recorder->Count("First"), 1);
    EXPECT_EQ(recorder->Count("Second"), 0);
    // Destruction is deferred until here, which is why the two components could still be read
    // above.
    world.FlushDestroyed();
}

// Thirty frames of 1/60 s play the 0.1 s loop about five times, so an unheard event comes due
// repeatedly but may be logged only once.
TEST(AnimationEventWarningTest, EventWithoutReceiverIsWarnedAboutOnce)
{
    TestSupport::LogCapture log;
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("Root");
    Engine::Animator* animator = root.AddComponent<Engine::Animator>(Controller(
        R"({"states": [{"name": "S", "clip": {"length": 0.1, "loop": true, "events": [{"time": 0, "function": "OnStep"}]}}]})"));
    Frames(*animator, 30);
    int warnings = 0;
    // Only lines naming the event count, so an unrelated warning does not disturb the result.
    for (const std::string& line : log.Texts(Engine::Log::ELevel::Warning))
        warnings += line.find("OnStep") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

} // namespace
