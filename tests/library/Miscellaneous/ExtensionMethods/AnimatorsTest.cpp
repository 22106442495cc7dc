/*
 * Drives a two-state animator through a blend and asks four queries at three moments: before it,
 * during it and after it. The queries come in pairs, one by state name and one by tag, for playing
 * a state and for moving towards it. A blend counts as transitioning only, so neither end of it is
 * reported as playing.
 */
#include "library/Miscellaneous/ExtensionMethods/Animators.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

namespace Animators = LibraryOrlix::Miscellaneous::ExtensionMethods::Animators;

const char* cClip = R"({"length": 1, "loop": true, "tracks": []})";
// The second state's tag, Punch 1, differs from its name, Punch, so a query that compared the
// wrong one of the two would fail.
const char* cController = R"({
  "parameters": [{"name": "punch", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "loop"}, {"name": "Punch", "tag": "Punch 1", "clip": "loop"}],
  "defaultState": "Idle",
  "transitions": [{"from": "Idle", "to": "Punch", "conditions": [{"parameter": "punch"}], "duration": 0.25}]
})";

// Playing, then blending into the tagged state, then playing it: each query
// is true in exactly one of the three phases it is about.
TEST(AnimatorsTest, PlayingAndTransitioningQueriesFollowTheBlend)
{
    std::string error;
    auto controller = Engine::ParseAnimatorController(
        cController, "Test",
        [](std::string_view path, std::string& clipError)
        { return Engine::ParseAnimationClip(cClip, path, clipError); },
        error);
    ASSERT_TRUE(controller) << error;
    Engine::World world;
    auto* animator = world.CreateObject("Character").AddComponent<Engine::Animator>(controller);
    animator->Advance(0.01f);

    struct Phase
    {
        bool playingIdle, playingPunchTag, toPunch, toPunchTag;
    };
    auto now = [&]
    {
        return Phase{Animators::IsPlayingAnimation(*animator, "Idle"),
                     Animators::IsPlayingAnimationTag(*animator, "Punch 1"),
                     Animators::IsTransitioningToAnimation(*animator, "Punch"),
                     Animators::IsTransitioningToAnimationTag(*animator, "Punch 1")};
    };
    Phase before = now();
    EXPECT_TRUE(before.playingIdle);
    EXPECT_FALSE(before.playingPunchTag || before.toPunch || before.toPunchTag);

    animator->SetTrigger("punch");
    // 0.1 into a blend of 0.25 is well inside it; the later step of 0.3 brings the total to 0.4,
    // past its end.
    animator->Advance(0.1f);
    Phase blending = now();
    EXPECT_FALSE(blending.playingIdle) << "in a transition nothing counts as playing";
    EXPECT_FALSE(blending.playingPunchTag);
    EXPECT_TRUE(blending.toPunch && blending.toPunchTag);

    animator->Advance(0.3f);
    Phase after = now();
    EXPECT_TRUE(after.playingPunchTag);
    EXPECT_FALSE(after.playingIdle || after.toPunch || after.toPunchTag);
    EXPECT_FALSE(Animators::IsPlayingAnimation(*animator, "Idle"));
}

} // namespace
