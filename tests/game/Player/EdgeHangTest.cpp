#include "tests/game/Player/TraversalFixture.h"

#include "game/Obstacles/EdgeHangController.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/EdgeHangState.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include <cmath>

namespace
{

using DefaultNamespace::ColliderController;
using DefaultNamespace::EdgeHangController;
using DefaultNamespace::EdgeHangState;
using DefaultNamespace::EPlayerStateKind;
using PlayerTests::TraversalFixture;

// A ledge on the start platform: a wall 3 m high whose face is 4 m ahead
// and whose top is "Ground"; its trigger spans 3.6 m along x at the foot.
class EdgeHangTest : public TraversalFixture
{
protected:
    // Runs the player from 2 m short of the wall into the ledge's trigger.
    void RunIntoTheLedge()
    {
        ledge = &Place<EdgeHangController>("Templates/Obstacles/Ledge", {0, 0, 4}, 0.0f);
        Play({0, 0, 2});
        ASSERT_TRUE(HoldUntil(cUp, 90, [&] { return Kind() == EPlayerStateKind::EdgeHang; }));
    }
    EdgeHangState* Hanging() const { return State<EdgeHangState>(); }
    glm::vec3 HangPoint() const { return ledge->HangPoint()->GetTransform().Position(); }

    EdgeHangController* ledge = nullptr;
};

TEST_F(EdgeHangTest, RunningIntoALedgeHangsAtItsHangPointWithTheBodyFloating)
{
    RunIntoTheLedge();
    LetGo(20);
    ASSERT_NE(Hanging(), nullptr);
    EXPECT_NEAR(Position().y, HangPoint().y, 0.02f);
    EXPECT_NEAR(Position().z, HangPoint().z, 0.02f);
    EXPECT_FALSE(player->Body()->UseGravity());
    EXPECT_TRUE(player->GetAnimator()->GetBool("hang"));
    EXPECT_EQ(player->GetColliderController()->State(), ColliderController::States::Crouch);
    Frames(60);
    EXPECT_NEAR(Position().y, HangPoint().y, 0.02f) << "no sag over time";
    EXPECT_EQ(Kind(), EPlayerStateKind::EdgeHang) << "a hanging player stays until it climbs";
}

// The stick shuffles along the ledge only, and never past its ends.
TEST_F(EdgeHangTest, TheShuffleFollowsTheStickAlongTheLedgeAndStopsAtItsEnds)
{
    RunIntoTheLedge();
    LetGo(20);
    const float halfLength = ledge->BoxCollider()->Size().x * 0.5f;
    Hold(cRight, 120);
    EXPECT_NEAR(Position().x, halfLength, 0.15f) << "stopped at the right end";
    EXPECT_NEAR(Position().y, HangPoint().y, 0.02f);
    EXPECT_NEAR(Position().z, HangPoint().z, 0.02f);
    EXPECT_GT(player->GetAnimator()->GetFloat("coverDirection"), 0.5f);
    Hold(cLeft, 240);
    EXPECT_NEAR(Position().x, -halfLength, 0.15f) << "back along it to the left end";
    EXPECT_LT(player->GetAnimator()->GetFloat("coverDirection"), -0.5f);
    // Held down (away from the top) or up and across, nothing but x moves.
    Hold(cDown, 30);
    EXPECT_NEAR(Position().y, HangPoint().y, 0.02f);
    EXPECT_NEAR(Position().z, HangPoint().z, 0.02f);
    EXPECT_EQ(Kind(), EPlayerStateKind::EdgeHang);
}

TEST_F(EdgeHangTest, HoldingTowardTheTopClimbsAfterTheDelayAndLandsOnTop)
{
    RunIntoTheLedge();
    // Held up from the first frame: the first edgeHangClimbDelay seconds do
    // not count, then the cover break-out hold does.
    const int delayFrames = static_cast<int>(std::ceil(settings->edgeHangClimbDelay / cFrame));
    const int holdFrames = static_cast<int>(std::ceil(settings->breakFromCoverDuration / cFrame));
    Hold(cUp, delayFrames - 2);
    ASSERT_NE(Hanging(), nullptr);
    EXPECT_EQ(Hanging()->ClimbCumulativeTime(), 0.0f);
    EXPECT_FALSE(Hanging()->IsClimbing());
    Hold(cUp, holdFrames / 2 + 2);
    EXPECT_GT(Hanging()->ClimbCumulativeTime(), 0.0f);
    // One frame off the stick resets the hold.
    LetGo(1);
    EXPECT_EQ(Hanging()->ClimbCumulativeTime(), 0.0f);
    EXPECT_FALSE(Hanging()->IsClimbing());

    const int before = static_cast<int>(feedback->requests.size());
    ASSERT_TRUE(HoldUntil(cUp, holdFrames + 6, [&] { return Hanging() && Hanging()->IsClimbing(); }));
    EXPECT_FALSE(player->GetAnimator()->GetBool("hang")) << "the climb-up plays";
    EXPECT_EQ(feedback->Count(LibraryOrlix::Miscellaneous::Controller::FeedbackTypes::EdgeClimb), 1);
    EXPECT_GT(static_cast<int>(feedback->requests.size()), before);
    LetGo(0);
    ASSERT_LT(FramesUntil([&] { return Kind() != EPlayerStateKind::EdgeHang; }, 120), 120)
        << "the rig reports the end of the climb";
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_TRUE(player->Body()->UseGravity());
    EXPECT_EQ(player->GetColliderController()->State(), ColliderController::States::Stand);
    Frames(30);
    EXPECT_NEAR(Position().y, 3.0f, 0.1f) << "standing on the top";
    EXPECT_GT(Position().z, 4.3f);
    EXPECT_TRUE(player->IsGrounded());
}

// A shot while hanging or mid-climb drops the ragdoll and ends the hang;
// the rig's end of the climb afterwards brings no one back to life.
TEST_F(EdgeHangTest, DeathWhileHangingOrClimbingEndsTheStateCleanly)
{
    for (const bool climbing : {false, true})
    {
        SCOPED_TRACE(climbing ? "mid-climb" : "hanging");
        if (player != nullptr)
        {
            LetGo();
            world.Destroy(player->Owner());
            world.Destroy(ledge->Owner());
            Frames(1);
        }
        RunIntoTheLedge();
        if (climbing)
            ASSERT_TRUE(HoldUntil(cUp, 60, [&] { return Hanging() && Hanging()->IsClimbing(); }));
        else
            LetGo(20);
        player->OnHit(Position() + glm::vec3(0, 1, 0), {0, 0, 1}, 1.0f);
        EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr);
        EXPECT_TRUE(player->Body()->UseGravity());
        EXPECT_FALSE(player->GetAnimator()->GetBool("hang"));
        EXPECT_EQ(player->GetColliderController()->State(), ColliderController::States::Stand);
        Frames(90);
        EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr) << "the rig's finish starts nothing";
    }
}

TEST_F(EdgeHangTest, AClimbTheRigNeverFinishesIsGivenUp)
{
    RunIntoTheLedge();
    ASSERT_TRUE(HoldUntil(cUp, 60, [&] { return Hanging() && Hanging()->IsClimbing(); }));
    ledge->animator->SetEnabled(false);
    LetGo(0);
    const int frames = FramesUntil([&] { return Kind() != EPlayerStateKind::EdgeHang; }, 600);
    EXPECT_LT(frames, 600);
    EXPECT_GT(frames, 50) << "the climb's length and a margin first";
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
}

TEST_F(EdgeHangTest, ALedgeDestroyedUnderTheHangingPlayerLetsItFall)
{
    RunIntoTheLedge();
    LetGo(20);
    world.Destroy(ledge->Owner());
    Frames(2);
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_TRUE(player->Body()->UseGravity());
    EXPECT_EQ(player->GetColliderController()->State(), ColliderController::States::Stand);
    Frames(60);
    EXPECT_LT(Position().y, 0.25f) << "normal physics: down to the ground";
}

} // namespace
