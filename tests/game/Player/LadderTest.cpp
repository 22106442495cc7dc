#include "tests/game/Player/TraversalFixture.h"

#include "game/Obstacles/LadderView.h"
#include "game/Player/States/ClimbLadderState.h"
#include "game/Player/States/DeadState.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace
{

using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::LadderView;
using PlayerTests::TraversalFixture;

// A ladder on the start platform: its foot 4 m ahead, the wall it climbs
// (3 m high and deep, its top on "Ground") beyond it, the trigger reaching 0.3 m above
// the top.
class LadderTest : public TraversalFixture
{
protected:
    LadderView& Ladder() { return Place<LadderView>("Templates/Obstacles/Ladder", {0, 0, 4}, 0.0f); }
    // The player standing at the ladder's foot, inside its trigger.
    void AtTheFoot()
    {
        ladder = &Ladder();
        Play({0, 0, 3.5f});
        Frames(2);
        ASSERT_EQ(ladder->PlayerController(), player) << "standing in the trigger";
    }
    void Restart()
    {
        LetGo();
        if (player != nullptr)
            world.Destroy(player->Owner());
        if (ladder != nullptr)
            world.Destroy(ladder->Owner());
        player = nullptr;
        ladder = nullptr;
        Frames(1);
    }
    static glm::vec2 StickAt(float degreesFromUp)
    {
        const float a = glm::radians(degreesFromUp);
        return {std::sin(a) * 100.0f, std::cos(a) * 100.0f};
    }
    bool Climbing() const { return Kind() == EPlayerStateKind::ClimbLadder; }

    LadderView* ladder = nullptr;
};

TEST_F(LadderTest, HoldingTheStickUpwardForTheEntryDelayStartsTheClimb)
{
    struct Case
    {
        float degreesFromUp;
        bool climbs;
    };
    const Case cases[] = {{0.0f, true}, {20.0f, true}, {21.0f, false}, {-21.0f, false}, {180.0f, false}};
    const int delayFrames = static_cast<int>(std::ceil(settings->ladderEnterDelay / cFrame - 1e-3f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE("stick " + std::to_string(c.degreesFromUp) + " degrees from up");
        Restart();
        AtTheFoot();
        Hold(StickAt(c.degreesFromUp), 0);
        int frames = 0;
        while (frames < 40 && !Climbing())
        {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(Climbing(), c.climbs);
        if (c.climbs)
        {
            EXPECT_GE(frames, delayFrames - 1) << "not before the entry delay";
            EXPECT_LE(frames, delayFrames + 2);
            EXPECT_TRUE(player->GetAnimator()->GetBool("ladder"));
        }
    }

    // Letting go before the delay and pushing again starts the count anew
    // only when the direction changes; a lifted finger keeps it.
    Restart();
    AtTheFoot();
    Hold(StickAt(60.0f), 3);
    EXPECT_EQ(ladder->SteeringIntoLadderTime(), 0.0f);
    Hold(StickAt(0.0f), delayFrames / 2);
    EXPECT_FALSE(Climbing());
    EXPECT_GT(ladder->SteeringIntoLadderTime(), 0.0f);
}

// The climb rate is metres per second of game time, however often the
// physics steps.
TEST_F(LadderTest, TheClimbSpeedIsPerSecondWhateverThePhysicsStep)
{
    for (const float step : {0.02f, 1.0f / 60.0f, 0.01f})
    {
        SCOPED_TRACE("physics step " + std::to_string(step));
        Restart();
        runtime.GetTime().SetFixedDeltaTime(step);
        AtTheFoot();
        ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
        Frames(2);
        const float y0 = Position().y;
        const float rate = stick->Direction().y * stick->Magnitude() * settings->ladderClimbSpeed;
        Frames(48); // 0.8 s
        EXPECT_NEAR(Position().y - y0, rate * 0.8f, 0.12f * rate);
        EXPECT_NEAR(Position().z, ladder->Point()->GetTransform().Position().z, 0.02f) << "held on the line";
        EXPECT_NEAR(Position().x, 0.0f, 0.02f);
    }
}

TEST_F(LadderTest, TheClimbEndsAtTheTopAtTheBottomAndWhenTheFingerLifts)
{
    // At the top: out of the trigger and on, onto the wall's top.
    AtTheFoot();
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    ASSERT_TRUE(HoldUntil(cUp, 240, [&] { return !Climbing(); }))
        << "the climb leaves the trigger at the top";
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_FALSE(player->GetAnimator()->GetBool("ladder"));
    Hold(cUp, 6);
    LetGo(0);
    EXPECT_LT(FramesUntil([&] { return player->IsGrounded() && Position().y > 2.9f; }, 60), 60)
        << "lands on the top";
    EXPECT_GT(Position().z, 4.3f);
    EXPECT_TRUE(player->Body()->UseGravity());

    // At the bottom: down until the feet find the ground.
    Restart();
    AtTheFoot();
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    Hold(cUp, 30);
    ASSERT_GT(Position().y, 0.5f);
    ASSERT_TRUE(HoldUntil(cDown, 240, [&] { return !Climbing(); }));
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_LT(Position().y, 0.25f) << "left at the ground";

    // The finger lifted: at the next physics step, wherever the player is.
    Restart();
    AtTheFoot();
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    Hold(cUp, 30);
    const float height = Position().y;
    ASSERT_GT(height, 0.5f);
    // The release is seen by the next physics step.
    LetGo(2);
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    Frames(90);
    EXPECT_LT(Position().y, 0.25f) << "normal physics takes over: the player drops to the ground";
}

// Each grab of a ladder is felt, and so is every pull up it (the climb
// clip's steps).
TEST_F(LadderTest, GrabbingAndClimbingTheLadderAreFelt)
{
    using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
    AtTheFoot();
    const int before = feedback->Count(FeedbackTypes::Footstep);
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    const int grabbed = feedback->Count(FeedbackTypes::Footstep);
    EXPECT_GE(grabbed, before + 1) << "the grab";
    Hold(cUp, 60);
    EXPECT_GE(feedback->Count(FeedbackTypes::Footstep), grabbed + 1) << "the pulls up the rungs";
}

TEST_F(LadderTest, DeathOnTheLadderEndsTheClimbCleanly)
{
    AtTheFoot();
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    Hold(cUp, 20);
    player->Die();
    EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr);
    EXPECT_FALSE(player->GetAnimator()->GetBool("ladder"));
    EXPECT_TRUE(player->Body()->UseGravity());
    Hold(cUp, 200);
    EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr) << "nothing on the ladder restarts a state";
}

// A broken reading (a touch at NaN or infinity reads as an undefined
// deflection or direction) holds the climber still instead of reaching the
// body's velocity; a sound reading climbs again.
TEST_F(LadderTest, ABrokenStickReadingHoldsTheClimberStill)
{
    for (const float broken : {NAN, INFINITY})
    {
        SCOPED_TRACE("touch at " + std::to_string(broken));
        Restart();
        AtTheFoot();
        ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
        Hold(cUp, 10);
        const float height = Position().y;
        Hold({broken, broken}, 10);
        EXPECT_TRUE(Climbing());
        const glm::vec3 velocity = player->Body()->Velocity();
        EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        EXPECT_TRUE(std::isfinite(Position().y));
        EXPECT_NEAR(Position().y, height, 0.05f);
        EXPECT_TRUE(std::isfinite(player->GetAnimator()->GetFloat("speed")));
        Hold(cUp, 10);
        EXPECT_GT(Position().y, height + 0.1f) << "a sound reading climbs on";
    }
}

// A ladder destroyed under the climber (its level part unloading, a
// scripted collapse) sends no exit: the climb must not go on up thin air.
TEST_F(LadderTest, ALadderDestroyedMidClimbHandsBackTheRun)
{
    AtTheFoot();
    ASSERT_TRUE(HoldUntil(cUp, 40, [&] { return Climbing(); }));
    Hold(cUp, 10);
    world.Destroy(ladder->Owner());
    ladder = nullptr;
    Hold(cUp, 3);
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove);
    EXPECT_TRUE(player->Body()->UseGravity());
    EXPECT_FALSE(player->GetAnimator()->GetBool("ladder"));
}

} // namespace
