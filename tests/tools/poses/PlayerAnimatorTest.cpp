// The player's controller playing the clips the pose tool writes, polled once
// a frame as the player's states poll it: every hand-over the code waits for
// must be seen as "transitioning into" before "playing", and every attack
// must hand back to Run or Idle.
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/app/Runtime.h"
#include "engine/rig/RigAssets.h"
#include "engine/rig/RigBuilder.h"
#include "engine/scenes/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Sits on the same object as the animator and sorts its events into lists and counters. Nothing is
// reset here, so a test clears what it is about to count.
class EventLog final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(EventLog)
public:
    std::vector<std::string> melee; // the limbs struck with
    int slomos = 0;
    int steps = 0;
    int throws = 0;
    void OnAnimationEvent(std::string_view function, std::string_view argument, bool) override
    {
        // Events with other names are ignored, so a clip can carry more of them without disturbing
        // these tests.
        if (function == "OnMelee")
            melee.emplace_back(argument);
        else if (function == "OnSlomo")
            ++slomos;
        else if (function == "OnStep")
            ++steps;
        else if (function == "OnThrow")
            ++throws;
    }
};

// What a frame's poll saw of the base layer.
struct Seen
{
    // Stays false when the state was already playing on the first polled frame, since no blend
    // into it was seen.
    bool enteredByCrossfade = false; // "transitioning into" seen before "playing"
    bool played = false;
    // Empty as long as the state was not seen blending out, which is how the tests check that a
    // state holds.
    std::string handedOverTo; // the next state of the first crossfade out of it
    float peakLunge = 0.0f;   // of the clip-driven "kickVelocity"
};

class PlayerAnimatorTest : public ::testing::Test
{
protected:
    static constexpr float cFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        // The same step as Frames passes to RunFrame, so frame counts turn directly into time: 60
        // frames are one second.
        runtime.GetTime().SetFixedFrameDelta(cFrame);
        runtime.SetAnimation(&animation);
        // Both sets of loaders must be registered before the first LoadAsset below.
        Engine::RegisterAnimationAssets(resources);
        Engine::RegisterRigAssets(resources);
        std::string error;
        // LoadAsset returns an untyped asset; the cast is valid because the type id asks for the
        // same type.
        auto rig = std::static_pointer_cast<const Engine::RigDefinition>(
            resources.LoadAsset(Engine::TypeId::Of<Engine::RigDefinition>(), "Characters/Humanoid", error));
        ASSERT_TRUE(rig) << error;
        auto controller = std::static_pointer_cast<const Engine::AnimatorController>(resources.LoadAsset(
            Engine::TypeId::Of<Engine::AnimatorController>(), "Animation/Player/Player", error));
        ASSERT_TRUE(controller) << error;
        builder = std::make_unique<Engine::RigBuilder>(rig);
        Engine::GameObject& player = runtime.GetWorld().CreateObject("Player");
        builder->Build(player, 0);
        log = player.AddComponent<EventLog>();
        animator = player.AddComponent<Engine::Animator>(controller);
        // Gives the new components time to start and the controller time to settle in its first
        // state, which the first test expects to be Idle.
        Frames(5);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(cFrame);
    }

    // Polls `frames` frames for the state `target` (a name, or a tag with
    // `byTag`), as the player's code does.
    Seen Watch(const std::string& target, bool byTag, int frames)
    {
        const auto matches = [&](const Engine::AnimatorStateInfo& info)
        { return byTag ? info.IsTag(target) : info.IsName(target); };
        Seen seen;
        bool transitioningIn = false;
        for (int i = 0; i < frames; ++i)
        {
            // Runs a frame before each look, so the state before the first frame is never polled.
            // A caller sets its trigger or parameter and calls Watch right away; a blend that
            // ended before the first poll would be missed.
            Frames(1);
            const bool blending = animator->IsInTransition();
            const Engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo();
            const Engine::AnimatorStateInfo next = animator->GetNextAnimatorStateInfo();
            // While blending, the incoming state is the next one and the outgoing state is still
            // the current one. For an attack this is true first, then the unblended branch below,
            // then the hand-over branch.
            if (!seen.played && blending && matches(next))
                transitioningIn = true;
            if (!blending && matches(current))
            {
                // Must come before played is set. Only the first frame of plain playing can count
                // as entered, and it does so if an earlier poll saw the blend.
                seen.enteredByCrossfade |= transitioningIn && !seen.played;
                seen.played = true;
            }
            // Keeps the first hand-over alone: a state that is entered again and left elsewhere
            // within the watched frames does not overwrite it.
            if (seen.played && seen.handedOverTo.empty() && blending && matches(current))
                seen.handedOverTo = std::string(next.Name());
            // Sampled on every frame because the value can rise and fall again before the watch is
            // over. It starts at 0, so a negative value does not show.
            seen.peakLunge = std::max(seen.peakLunge, animator->GetFloat("kickVelocity"));
        }
        return seen;
    }

    // False during any blend, even one into or out of the named state.
    bool Playing(const std::string& name) const
    {
        return !animator->IsInTransition() && animator->GetCurrentAnimatorStateInfo().IsName(name);
    }

    // Declared first, because the animation system and the resources are built from its world.
    Engine::Runtime runtime;
    Engine::AnimationSystem animation{runtime.GetWorld()};
    Engine::Resources resources{runtime.GetWorld(), std::string(VL_SOURCE_DIR) + "/assets"};
    std::unique_ptr<Engine::RigBuilder> builder;
    Engine::Animator* animator = nullptr;
    EventLog* log = nullptr;
};

TEST_F(PlayerAnimatorTest, StartsInIdleAndEveryParameterOfThePlayerIsDeclared)
{
    EXPECT_TRUE(Playing("Idle"));
    const Engine::AnimatorController& controller = *animator->Controller();
    struct Parameter
    {
        const char* name;
        Engine::EAnimatorParameterType type;
    };
    using T = Engine::EAnimatorParameterType;
    // The first entry names its type so that the loop can deduce the element type; the others can
    // then be plain braces.
    for (const Parameter& p : {Parameter{"speed", T::Float},
                               {"coverDirection", T::Float},
                               {"coverPushSpeed", T::Float},
                               {"kickVelocity", T::Float},
                               {"jump", T::Bool},
                               {"warm_up", T::Bool},
                               {"cover", T::Bool},
                               {"hang", T::Bool},
                               {"ladder", T::Bool},
                               {"balance", T::Bool},
                               {"zipline", T::Bool},
                               {"melee1", T::Trigger},
                               {"melee2", T::Trigger},
                               {"melee3", T::Trigger},
                               {"shoulderthrow", T::Trigger},
                               {"throw", T::Trigger},
                               {"vault", T::Trigger},
                               {"slide", T::Trigger},
                               {"swing", T::Trigger},
                               {"simplePunch", T::Trigger},
                               {"pet0", T::Trigger},
                               {"pet1", T::Trigger},
                               {"cheer", T::Trigger},
                               {"cheer2", T::Trigger},
                               {"cheer3", T::Trigger},
                               {"cheer4", T::Trigger},
                               {"revive", T::Trigger}})
    {
        const int index = controller.FindParameter(p.name);
        // Stops here for an undeclared name, because the index is used on the parameter list in
        // the next line.
        ASSERT_GE(index, 0) << p.name;
        EXPECT_EQ(controller.parameters[static_cast<std::size_t>(index)].type, p.type) << p.name;
    }
}

// Each attack: straight into its tagged state by a crossfade, its blow (one
// strike with the named limb, one hit-stop, a lunge), then back to Run or
// Idle — also the air attack while still airborne. The melee holds "speed"
// at 0.15 at least, and that is already a run.
TEST_F(PlayerAnimatorTest, AttacksCrossfadeIntoTheirTagStrikeOnceAndHandBackToRunOrIdle)
{
    struct Case
    {
        const char* trigger;
        const char* tag;
        const char* limb;
        float speed;
        bool airborne;
        const char* handBack;
    };
    for (const Case& c : {Case{"melee1", "Flying Kick", "RightFootPoint", 1.0f, false, "Run"},
                          Case{"melee2", "Punch 1", "RightHandPoint", 0.0f, false, "Idle"},
                          Case{"melee3", "Punch 2", "LeftHandPoint", 0.15f, false, "Run"},
                          Case{"shoulderthrow", "Hurricane Kick", "RightFootPoint", 0.0f, true, "Idle"}})
    {
        SCOPED_TRACE(c.tag);
        // Each case starts over with Rebind. The parameters are set after it, so they stand
        // whatever Rebind resets.
        animator->Rebind();
        animator->SetFloat("speed", c.speed);
        animator->SetBool("jump", c.airborne);
        // Half a second to settle in Idle, Run or the air before the attack is triggered.
        Frames(30);
        // Cleared after settling and just before the trigger, so the counts belong to this attack
        // alone.
        log->melee.clear();
        log->slomos = 0;
        animator->SetTrigger(c.trigger);
        // Matched by tag, not by name. The 60 frames, one second, have to cover the blend in, the
        // blow and the start of the blend out, or handedOverTo stays empty.
        const Seen seen = Watch(c.tag, true, 60);
        EXPECT_TRUE(seen.enteredByCrossfade);
        EXPECT_TRUE(seen.played);
        EXPECT_EQ(seen.handedOverTo, c.handBack);
        // Fails on a second strike as well as on a missing one, and ends the test before the first
        // element is read.
        ASSERT_EQ(log->melee.size(), 1u);
        EXPECT_EQ(log->melee[0], c.limb);
        EXPECT_EQ(log->slomos, 1);
        EXPECT_GT(seen.peakLunge, 0.9f) << "the clip drives the lunge";
    }
}

// The one-shot clips of the game's sequences: each reached by a crossfade
// from its trigger and handed back where the game expects it.
TEST_F(PlayerAnimatorTest, OneShotsCrossfadeInAndReturnToTheirFollowingState)
{
    struct Case
    {
        const char* trigger;
        const char* state;
        bool warmUp;
        float speed;
        const char* handBack;
        int strikes;
        int throws;
    };
    // Cheer and throw come twice with one condition changed: warm_up decides between Warm Up and
    // Idle, and a speed of 1 instead of 0 turns the return from Idle to Run.
    for (const Case& c :
         {Case{"simplePunch", "Simple Punch", false, 0.0f, "Idle", 1, 0},
          Case{"pet0", "Pet 0", false, 0.0f, "Idle", 0, 0}, Case{"pet1", "Pet 1", false, 0.0f, "Idle", 0, 0},
          Case{"cheer", "Cheer", true, 0.0f, "Warm Up", 0, 0},
          Case{"cheer", "Cheer", false, 0.0f, "Idle", 0, 0},
          Case{"cheer2", "Cheer 2", false, 0.0f, "Idle", 0, 0},
          Case{"cheer3", "Cheer 3", false, 0.0f, "Idle", 0, 0},
          Case{"cheer4", "Cheer 4", false, 0.0f, "Idle", 0, 0},
          Case{"revive", "Revive", false, 0.0f, "Idle", 0, 0},
          Case{"throw", "Throw", false, 0.0f, "Idle", 0, 1}, Case{"throw", "Throw", false, 1.0f, "Run", 0, 1},
          Case{"vault", "Vault", false, 1.0f, "Run", 0, 0}, Case{"slide", "Slide", false, 1.0f, "Run", 0, 0},
          Case{"swing", "Swing", false, 1.0f, "Run", 0, 0}})
    {
        SCOPED_TRACE(std::string(c.state) + " → " + c.handBack);
        animator->Rebind();
        animator->SetBool("warm_up", c.warmUp);
        animator->SetFloat("speed", c.speed);
        Frames(30);
        if (c.warmUp)
        {
            // The cheer must begin in Warm Up; otherwise its return there would not show that it
            // went back to where it came from.
            EXPECT_TRUE(Playing("Warm Up"));
        }
        log->melee.clear();
        log->throws = 0;
        animator->SetTrigger(c.trigger);
        // Two and a half seconds, since some one-shots may run longer than an attack, and the
        // watch must reach their blend out.
        const Seen seen = Watch(c.state, false, 150);
        EXPECT_TRUE(seen.enteredByCrossfade);
        EXPECT_EQ(seen.handedOverTo, c.handBack);
        // Zeros are checked too, so a cheer that sends a strike or a throw by mistake fails.
        EXPECT_EQ(static_cast<int>(log->melee.size()), c.strikes);
        EXPECT_EQ(log->throws, c.throws);
    }
}

// The modes the level's objects hold the player in: entered by a crossfade
// while their bool is true, whatever the blend value, left to Idle or Run.
TEST_F(PlayerAnimatorTest, BoolModesHoldWhileTrueAndHandBackWhenFalse)
{
    struct Case
    {
        const char* flag;
        const char* state;
        const char* blend; // the parameter its clips blend on
        float value;
        // Set when the mode ends, apart from the blend value: the second ladder case blends at
        // -0.6 and then leaves with 1.0, which leads to Run.
        float speedAfter;
        const char* handBack;
    };
    for (const Case& c : {Case{"ladder", "Ladder", "speed", 1.0f, 0.0f, "Idle"},
                          Case{"ladder", "Ladder", "speed", -0.6f, 1.0f, "Run"},
                          Case{"balance", "Balance", "coverDirection", 0.5f, 0.0f, "Idle"},
                          Case{"zipline", "Zipline", "speed", 0.0f, 1.0f, "Run"},
                          Case{"cover", "Cover", "coverDirection", -1.0f, 0.0f, "Idle"},
                          Case{"hang", "Hang", "coverDirection", 1.0f, 0.0f, "Climb Up"}})
    {
        SCOPED_TRACE(std::string(c.state) + " → " + c.handBack);
        animator->Rebind();
        Frames(10);
        animator->SetBool(c.flag, true);
        animator->SetFloat(c.blend, c.value);
        // A second and a half with the bool on; a mode that ended by itself in that time would
        // fill handedOverTo.
        const Seen held = Watch(c.state, false, 90);
        EXPECT_TRUE(held.enteredByCrossfade);
        EXPECT_TRUE(held.handedOverTo.empty()) << "left while still on";
        animator->SetBool(c.flag, false);
        // Both changes are made before the next frame runs, so the transition is chosen with the
        // new speed. Setting it later could send the ladder case to Idle instead of Run.
        animator->SetFloat("speed", c.speedAfter);
        Frames(1);
        // One frame after the bool drops the blend must already be running. The next state is
        // checked only once this holds.
        ASSERT_TRUE(animator->IsInTransition());
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.state));
        EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName(c.handBack));
    }
}

TEST_F(PlayerAnimatorTest, CoverPushesWhileThePushSpeedIsUpAndTheClimbEndsStanding)
{
    animator->SetBool("cover", true);
    EXPECT_TRUE(Watch("Cover", false, 20).enteredByCrossfade);
    animator->SetFloat("coverPushSpeed", 0.6f);
    // Forty frames with the push speed left at 0.6, to see that the push neither ends nor falls
    // back to Cover by itself.
    const Seen push = Watch("Cover Push", false, 40);
    EXPECT_TRUE(push.enteredByCrossfade);
    EXPECT_TRUE(push.handedOverTo.empty()) << "the push holds while the bool stays true";
    animator->SetFloat("coverPushSpeed", 0.0f);
    // The way back is watched from the moment the speed drops, so the blend into Cover is seen and
    // not just its result.
    EXPECT_TRUE(Watch("Cover", false, 20).enteredByCrossfade);

    animator->Rebind();
    animator->SetBool("hang", true);
    Frames(20);
    animator->SetBool("hang", false);
    // Letting go of the hang starts the climb, which then ends by itself. The speed is never
    // raised in this test, so it hands over to Idle.
    const Seen climb = Watch("Climb Up", false, 80);
    EXPECT_TRUE(climb.enteredByCrossfade);
    EXPECT_EQ(climb.handedOverTo, "Idle");
}

TEST_F(PlayerAnimatorTest, QuickPunchesChainAtTheFastestTapRate)
{
    // Taps every 0.12 s: each jab must start before the next tap comes.
    for (int tap = 0; tap < 6; ++tap)
    {
        // Alternates the two jabs: taps 0, 2 and 4 ask for Pet 0, taps 1, 3 and 5 for Pet 1.
        const std::string state = tap % 2 == 0 ? "Pet 0" : "Pet 1";
        animator->SetTrigger(tap % 2 == 0 ? "pet0" : "pet1");
        bool reached = false;
        // 7 frames of 1/60 s are 0.117 s.
        for (int i = 0; i < 7; ++i) // 0.12 s
        {
            Frames(1);
            // Being blended in is enough, as the next tap can come before the jab plays alone.
            reached |= animator->GetNextAnimatorStateInfo().IsName(state) ||
                       animator->GetCurrentAnimatorStateInfo().IsName(state);
        }
        EXPECT_TRUE(reached) << "tap " << tap;
    }
}

TEST_F(PlayerAnimatorTest, JumpRisesFallsWhileAirborneAndLandsBackToIdleOrRun)
{
    struct Case
    {
        float speed;
        const char* after;
    };
    for (const Case& c : {Case{0.0f, "Idle"}, Case{1.0f, "Run"}})
    {
        SCOPED_TRACE(c.after);
        animator->Rebind();
        animator->SetFloat("speed", c.speed);
        Frames(20);
        animator->SetBool("jump", true);
        EXPECT_TRUE(Watch("Jump Up", false, 20).enteredByCrossfade);
        // This watch begins 20 frames after the jump, so the rise must not have finished blending
        // into Fall by then, or the crossfade would go unseen.
        const Seen fall = Watch("Fall", false, 60);
        EXPECT_TRUE(fall.enteredByCrossfade);
        EXPECT_TRUE(fall.handedOverTo.empty()) << "falls as long as it is airborne";
        animator->SetBool("jump", false);
        // The bool was cleared just before, so the watch sees the blend from Fall into Land, and
        // then the one out of it that the speed decides.
        const Seen land = Watch("Land", false, 40);
        EXPECT_TRUE(land.enteredByCrossfade);
        EXPECT_EQ(land.handedOverTo, c.after);
    }
}

TEST_F(PlayerAnimatorTest, LocomotionBlendsBySpeedStepsOnFootfallsAndWarmsUpOnItsBool)
{
    animator->SetFloat("speed", 1.0f);
    EXPECT_TRUE(Watch("Run", false, 20).enteredByCrossfade);
    // Reset once the run is playing, so footfalls from the blend into it are not counted.
    log->steps = 0;
    Frames(120); // 2 s of the 0.6 s run cycle: two footfalls a cycle
    // 2 s are 3.33 cycles, or 6.67 footfalls, so 6 or 7 are heard depending on where in the cycle
    // the count begins.
    EXPECT_GE(log->steps, 6);
    EXPECT_LE(log->steps, 7);
    animator->SetFloat("speed", 0.0f);
    EXPECT_TRUE(Watch("Idle", false, 20).enteredByCrossfade);
    animator->SetBool("warm_up", true);
    EXPECT_TRUE(Watch("Warm Up", false, 20).enteredByCrossfade);
    animator->SetBool("warm_up", false);
    EXPECT_TRUE(Watch("Idle", false, 30).enteredByCrossfade);
}

} // namespace
