/*
 * Walks a player onto a beam with a held stick and checks how balancing steers and how it ends.
 * Each test places its beam first, starts the player before or beside it, and holds the stick
 * until the balance begins; only then does it steer on or alter the beam. Walking off the end,
 * losing the beam and having it flattened must all return the player to the default move state.
 */
#include "tests/game/Player/TraversalFixture.h"

#include "game/Player/States/BalanceState.h"

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace
{

using DefaultNamespace::BalanceController;
using DefaultNamespace::BalanceState;
using DefaultNamespace::EPlayerStateKind;
using PlayerTests::TraversalFixture;

// A 6 m beam along world z, its top at the ground's height, from z 0 to 6.
constexpr glm::vec3 cBeamAt{0, 0, 3};

class BalanceTest : public TraversalFixture
{
protected:
    bool OnBeam() const { return Kind() == EPlayerStateKind::Balance; }
    // The visible model is an object of its own, bound as "visuals" in the player's context, so it
    // can face another way than the player's transform.
    glm::vec3 ModelForward()
    {
        return context.InjectingContextFor(player->Owner())
            .Resolve<Engine::Ref<Engine::GameObject>>("visuals")
            ->GetTransform()
            .Forward();
    }
};

TEST_F(BalanceTest, SteeringAlongTheBeamMovesOnlyAlongItAndWalksOffItsEnd)
{
    BalanceController& beam = Beam(cBeamAt);
    // Starts 2 m short of the beam's near end and 0.3 m off its centre line, so the pull onto the
    // line can be seen.
    Play({0.3f, 0, -2});
    ASSERT_TRUE(HoldUntil(cUp, 90, [&] { return OnBeam(); }));
    EXPECT_EQ(State<BalanceState>()->BalanceController(), &beam);
    EXPECT_TRUE(player->GetAnimator()->GetBool("balance"));

    // Up and to the right: only the part along the beam moves the player.
    const float zBefore = Position().z;
    // The stick points at 45 degrees, so its share along the beam is 70 / 99, about 0.707, the
    // value expected in coverDirection.
    Hold({70, 70}, 30);
    ASSERT_TRUE(OnBeam());
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f) << "drawn onto the centre line and held there";
    EXPECT_GT(Position().z - zBefore, 1.0f);
    EXPECT_NEAR(player->GetAnimator()->GetFloat("coverDirection"), 0.707f, 0.02f);
    EXPECT_GT(glm::dot(ModelForward(), glm::vec3(0, 0, 1)), 0.99f) << "the model faces along the beam";

    ASSERT_TRUE(HoldUntil(cUp, 120, [&] { return !OnBeam(); }));
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_GT(Position().z, 6.0f);
    EXPECT_FALSE(player->GetAnimator()->GetBool("balance"));
}

TEST_F(BalanceTest, FromTheSideThePlayerIsPulledOnAndTheStickAcrossGoesNowhere)
{
    Beam(cBeamAt);
    Play({-2, 0, 3});
    ASSERT_TRUE(HoldUntil(cRight, 90, [&] { return OnBeam(); }));
    // Taken on entry, so the check below covers drift along the beam during both holds.
    const float z = Position().z;
    Hold(cRight, 15);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f) << "on the centre line within 0.2 s";
    Hold(cRight, 30);
    EXPECT_TRUE(OnBeam());
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().z, z, 0.05f) << "straight across the beam is no movement";
    EXPECT_GT(glm::dot(player->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.9f)
        << "the body still turns toward the stick";
    EXPECT_GT(glm::dot(ModelForward(), glm::vec3(0, 0, 1)), 0.99f) << "while the model keeps to the beam";
    EXPECT_NEAR(player->GetAnimator()->GetFloat("coverDirection"), 0.0f, 0.02f);
}

TEST_F(BalanceTest, OnlyItsOwnBeamEndsTheBalanceAndAVanishedBeamGivesTheRunBack)
{
    BalanceController& beam = Beam(cBeamAt);
    BalanceController& other = Beam({4, 0, 3});
    Play({0, 0, -2});
    ASSERT_TRUE(HoldUntil(cUp, 90, [&] { return OnBeam(); }));
    LetGo(5);
    // A refusal shows twice: the call returns false and the state stays as it was.
    EXPECT_FALSE(player->TryStopBalanceState(other));
    EXPECT_TRUE(OnBeam());
    EXPECT_FALSE(player->TryStartBalanceState(beam)) << "no restart on the same beam";

    // The refusals above need the beam alive, so it is destroyed after them.
    world.Destroy(beam.Owner());
    Frames(3);
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove) << "never left without control";
    Hold(cRight, 30);
    EXPECT_GT(Position().x, 0.5f) << "and the thumb steers freely";
}

// A beam squashed flat under the player (scaled to 0 on an axis, as an
// animation that crumbles it might) has no frame to hold the player in:
// the run is handed back, with no NaN written into the player.
TEST_F(BalanceTest, ABeamSquashedFlatUnderThePlayerGivesTheRunBack)
{
    // One axis at a time, since a single zero is enough to leave the frame without an inverse.
    for (const glm::vec3 scale : {glm::vec3(0, 1, 1), glm::vec3(1, 0, 1), glm::vec3(1, 1, 0)})
    {
        SCOPED_TRACE(std::to_string(scale.x) + " " + std::to_string(scale.y) + " " + std::to_string(scale.z));
        LetGo();
        // Null in the first round; later it is the player left over from the previous scale.
        if (player != nullptr)
            world.Destroy(player->Owner());
        BalanceController& beam = Beam(cBeamAt);
        Play({0.3f, 0, -2});
        ASSERT_TRUE(HoldUntil(cUp, 90, [&] { return OnBeam(); }));
        // Flattened only once the player is balancing: with no usable frame from the start, the
        // balance would not be what is interrupted.
        beam.GetTransform().SetLocalScale(scale);
        Hold(cUp, 5);
        EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
        const glm::vec3 at = Position();
        const glm::vec3 velocity = player->Body()->Velocity();
        // isfinite rejects infinities as well as NaN.
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        // The next round puts its beam in the same place, so this one has to go first.
        world.Destroy(beam.Owner());
        Frames(1);
    }
}

} // namespace
