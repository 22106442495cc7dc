#include "tests/game/Player/TraversalFixture.h"

#include "game/Player/States/CoverMoveState.h"
#include "game/Player/States/DeadState.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using DefaultNamespace::CoverController;
using DefaultNamespace::CoverMoveState;
using DefaultNamespace::EPlayerStateKind;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
using PlayerTests::TraversalFixture;

// The standard wall (yaw 180) at z 4: the player crouches on its camera
// side along z = 4, the wall's +x end is on the screen's left (x −1.5).
constexpr glm::vec3 cWallAt{0, 0, 4};

class CoverTest : public TraversalFixture
{
protected:
    CoverMoveState* Cover() const { return State<CoverMoveState>(); }
    // Runs up the screen into the wall until in cover, then waits out the
    // model's turn onto the wall.
    void TakeCover()
    {
        ASSERT_TRUE(HoldUntil(cUp, 120, [&] { return Kind() == EPlayerStateKind::CoverMove; }));
        Frames(15);
    }
    CoverController* RememberedWall() const { return player->CoverController(); }
};

enum class EWalls
{
    One,
    // A second wall past the first one's screen-left end and 0.6 m further
    // up, its line through the place the hop lands; named as the neighbour.
    WithNeighbour,
    // A second wall whose volume overlaps the first one's left end, not
    // named as a neighbour.
    Overlapping,
};

struct GestureCase
{
    const char* name;
    EWalls walls;
    // After taking cover: the stick held until the player is in `endState`
    // (on `endWall`: 0 the first, 1 the second, -1 none remembered), for at
    // most `frames`; a case that stays in cover holds for all of them.
    glm::vec2 stick;
    int frames;
    EPlayerStateKind endState;
    int endWall;
    // Where the player is: where the break-out put it, or where the cover
    // holds it once the thumb has let go.
    glm::vec2 endXZ;
    glm::vec2 tolerance;
    float capsuleScale;
};

class CoverGestureTest : public CoverTest, public testing::WithParamInterface<GestureCase>
{
};

TEST_P(CoverGestureTest, EndsInTheStateAndPlace)
{
    const GestureCase& c = GetParam();
    CoverController* walls[2] = {&Wall(cWallAt), nullptr};
    if (c.walls == EWalls::WithNeighbour)
    {
        walls[1] = &Wall({-3.7f, 0, 4.6f});
        walls[0]->transitionToRight = Engine::Ref<CoverController>(*walls[1]);
    }
    else if (c.walls == EWalls::Overlapping)
    {
        walls[1] = &Wall({-3.2f, 0, 4});
    }
    Play();
    TakeCover();
    EXPECT_EQ(RememberedWall(), walls[0]);
    CoverController* endWall = c.endWall < 0 ? nullptr : walls[c.endWall];
    const bool staysOnTheFirst = c.endState == EPlayerStateKind::CoverMove && c.endWall == 0;
    const bool arrived =
        HoldUntil(c.stick, c.frames,
                  [&] { return !staysOnTheFirst && Kind() == c.endState && RememberedWall() == endWall; });
    EXPECT_TRUE(arrived || staysOnTheFirst);
    glm::vec3 there = Position();
    LetGo(10);
    if (c.endState == EPlayerStateKind::CoverMove)
        there = Position();

    EXPECT_EQ(Kind(), c.endState) << "and stays there";
    EXPECT_EQ(RememberedWall(), endWall);
    if (c.endState == EPlayerStateKind::CoverMove)
    {
        ASSERT_NE(Cover(), nullptr);
        EXPECT_EQ(Cover()->CoverController(), endWall);
    }
    EXPECT_NEAR(there.x, c.endXZ.x, c.tolerance.x);
    EXPECT_NEAR(there.z, c.endXZ.y, c.tolerance.y);
    EXPECT_FLOAT_EQ(CapsuleScale(), c.capsuleScale);
    EXPECT_EQ(player->GetAnimator()->GetBool("cover"), c.endState == EPlayerStateKind::CoverMove);
}

// Screen left runs toward the wall's +x end (x −1.5); the hop lands 0.6 m
// past it, at the wall's depth (z 4.6). A slide stops just short of the
// end (99 % of the half length). A gentle deflection (10 px, 80 %) slides
// but is too soft to break out.
// The body turns toward the stick while it is held back, which slides it a
// little along the wall before it breaks out; a slide still coasts a little
// along the new wall after the thumb lets go.
const GestureCase cGestureCases[] = {
    {"HoldTowardTheWallTakesCover",
     EWalls::One,
     {0, 100},
     30,
     EPlayerStateKind::CoverMove,
     0,
     {0, 4},
     {0.05f, 0.05f},
     0.7f},
    {"HoldSidewaysPastTheEndHopsAroundIt",
     EWalls::One,
     {-100, 0},
     90,
     EPlayerStateKind::DefaultMove,
     -1,
     {-2.1f, 4.6f},
     {0.05f, 0.05f},
     1.0f},
    {"AndOnIntoTheNeighboursCover",
     EWalls::WithNeighbour,
     {-100, 0},
     90,
     EPlayerStateKind::CoverMove,
     1,
     {-2.2f, 4.6f},
     {0.6f, 0.05f},
     0.7f},
    {"HoldBackBreaksOut",
     EWalls::One,
     {0, -100},
     30,
     EPlayerStateKind::DefaultMove,
     -1,
     {0, 4},
     {0.25f, 0.05f},
     1.0f},
    {"AGentleSideHoldSlidesToTheEndAndStays",
     EWalls::One,
     {10, 0},
     90,
     EPlayerStateKind::CoverMove,
     0,
     {1.485f, 4},
     {0.05f, 0.05f},
     0.7f},
    {"SlidingIntoAnOverlappingWallSwitchesToIt",
     EWalls::Overlapping,
     {-10, 0},
     60,
     EPlayerStateKind::CoverMove,
     1,
     {-1.8f, 4},
     {0.6f, 0.05f},
     0.7f},
};

INSTANTIATE_TEST_SUITE_P(Thumb, CoverGestureTest, testing::ValuesIn(cGestureCases),
                         [](const testing::TestParamInfo<GestureCase>& info)
                         { return std::string(info.param.name); });

TEST_F(CoverTest, BreakOutTimersWaitForTheTurnAndStartOverWhenTheStickLetsUp)
{
    Wall(cWallAt);
    Play();
    ASSERT_TRUE(HoldUntil(cUp, 120, [&] { return Kind() == EPlayerStateKind::CoverMove; }));
    Hold(cDown, 5);
    ASSERT_NE(Cover(), nullptr);
    EXPECT_TRUE(Cover()->RotateVisualsToCoverTween().IsActive());
    EXPECT_EQ(Cover()->TimeBreakingOutBack(), 0.0f) << "no timer while the model turns onto the wall";
    EXPECT_EQ(feedback->Count(FeedbackTypes::CoverBreakOut), 0);
    Hold(cUp, 15);

    Hold(cDown, 8);
    ASSERT_NE(Cover(), nullptr) << "short of the hold";
    EXPECT_GT(Cover()->TimeBreakingOutBack(), 0.0f);
    EXPECT_EQ(feedback->Count(FeedbackTypes::CoverBreakOut), 1);
    Hold(cUp, 2);
    EXPECT_EQ(Cover()->TimeBreakingOutBack(), 0.0f);
    ASSERT_TRUE(HoldUntil(cDown, 30, [&] { return Kind() == EPlayerStateKind::DefaultMove; }));
    EXPECT_EQ(feedback->Count(FeedbackTypes::CoverBreakOut), 2) << "each attempt pulses once";
    EXPECT_EQ(feedback->Count(FeedbackTypes::StartCover), 1);
}

TEST_F(CoverTest, AMovableWallIsShovedByTheStickAndAStaticOneNeverMoves)
{
    CoverController& crate = MovableWall(cWallAt);
    CoverController& wall = Wall({8, 0, 4});
    Play();
    TakeCover();
    const glm::vec3 crateStart = crate.GetTransform().Position();
    Hold(cUp, 60);
    EXPECT_NEAR(player->GetAnimator()->GetFloat("coverPushSpeed"), 1.0f, 1e-3f);
    const glm::vec3 pushed = crate.GetTransform().Position();
    EXPECT_GT(pushed.z - crateStart.z, 1.0f) << "away from the player, up the screen";
    EXPECT_NEAR(pushed.x, crateStart.x, 0.05f);
    EXPECT_NEAR(Position().z, pushed.z, 0.1f) << "the player stays pressed to it";
    EXPECT_EQ(Kind(), EPlayerStateKind::CoverMove);
    LetGo(30);
    EXPECT_NEAR(crate.GetTransform().Position().z, pushed.z, 0.2f) << "it stops when the thumb does";

    // The static wall, from its own side.
    player->GetTransform().SetPosition({8, 0, 1});
    Frames(2);
    const glm::vec3 wallStart = wall.GetTransform().Position();
    ASSERT_TRUE(HoldUntil(cUp, 120, [&] { return player->CoverController() == &wall; }));
    Hold(cUp, 60);
    EXPECT_EQ(player->GetAnimator()->GetFloat("coverPushSpeed"), 0.0f);
    EXPECT_EQ(wall.GetTransform().Position(), wallStart);
    EXPECT_NEAR(Position().z, 4.0f, 0.05f);
}

TEST_F(CoverTest, TheWallStopsShotsAtTheCrouchedPlayer)
{
    Wall(cWallAt);
    Play();
    TakeCover();
    LetGo(5);
    const glm::vec3 eye{0, 1.5f, 14};
    const glm::vec3 chest = Position() + glm::vec3(0, 0.7f, 0);
    Engine::PhysicsSystem::Hit hit;
    ASSERT_TRUE(physics->Raycast(eye, glm::normalize(chest - eye), 20.0f, hit,
                                 Engine::LayerTable::Project().NamedMask("Shoot").bits,
                                 Engine::EQueryTriggers::Ignore));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
}

TEST_F(CoverTest, DeathBehindTheWallRagdollsAndEndsTheCoverCleanly)
{
    Wall(cWallAt);
    Play();
    TakeCover();
    // A bomb's blast or a bullet: the character's hit path.
    player->OnHit(Position() + glm::vec3(0, 0.8f, 0), {0, 0, -1}, 1.0f);
    EXPECT_EQ(Kind(), EPlayerStateKind::Dead);
    EXPECT_TRUE(player->Owner().GetComponent<Engine::CharacterVisual>()->GetRagdoll()->IsSimulated());
    EXPECT_FALSE(player->GetAnimator()->GetBool("cover"));
    EXPECT_FLOAT_EQ(CapsuleScale(), 1.0f);
    Hold(cDown, 30);
    EXPECT_EQ(Kind(), EPlayerStateKind::Dead) << "no gesture brings a dead player back";
    EXPECT_EQ(RememberedWall(), nullptr) << "the capsule left with the ragdoll, and the wall with it";
}

// A wall squashed flat (scaled to 0 on an axis) has no frame to press the
// player to: the cover ends and no NaN reaches the player's body.
TEST_F(CoverTest, AWallSquashedFlatEndsTheCover)
{
    for (const glm::vec3 scale : {glm::vec3(0, 1, 1), glm::vec3(1, 1, 0)})
    {
        SCOPED_TRACE(std::to_string(scale.x) + " " + std::to_string(scale.z));
        LetGo();
        if (player != nullptr)
            world.Destroy(player->Owner());
        CoverController& wall = Wall(cWallAt);
        Play();
        TakeCover();
        wall.GetTransform().SetLocalScale(scale);
        Hold(cDown, 5);
        EXPECT_NE(Kind(), EPlayerStateKind::CoverMove);
        const glm::vec3 at = Position();
        const glm::vec3 velocity = player->Body()->Velocity();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        world.Destroy(wall.Owner());
        Frames(1);
    }
}

enum class EDuringHop
{
    PlayerDies,
    WallDestroyed,
    ControlWithdrawn,
};

struct HopCase
{
    const char* name;
    EDuringHop event;
    EPlayerStateKind endState;
};

class CoverHopTest : public CoverTest, public testing::WithParamInterface<HopCase>
{
};

// The hop's continuation (end the cover, take the neighbour's) belongs to
// the cover that started it: whatever replaced it meanwhile stands.
TEST_P(CoverHopTest, WhatHappensDuringTheHopStands)
{
    CoverController& first = Wall(cWallAt);
    // Named as the neighbour, but out of reach of the hop: only the hop's
    // continuation could take the player there.
    CoverController& second = Wall({-8, 0, 4.6f});
    first.transitionToRight = Engine::Ref<CoverController>(second);
    Play();
    TakeCover();
    ASSERT_TRUE(HoldUntil(cLeft, 120, [&] { return Cover() && Cover()->IsAnimatingBreakOut(); }));
    switch (GetParam().event)
    {
    case EDuringHop::PlayerDies:
        player->OnHit(Position(), {1, 0, 0}, 1.0f);
        break;
    case EDuringHop::WallDestroyed:
        world.Destroy(first.Owner());
        break;
    case EDuringHop::ControlWithdrawn:
        player->SetControl(false);
        break;
    }
    LetGo(30);
    EXPECT_EQ(Kind(), GetParam().endState);
    EXPECT_NE(player->CoverController(), &second) << "no cover on the neighbour";
}

const HopCase cHopCases[] = {
    {"PlayerDies", EDuringHop::PlayerDies, EPlayerStateKind::Dead},
    // The player gets the run back: a wall that is gone is no cover.
    {"WallDestroyed", EDuringHop::WallDestroyed, EPlayerStateKind::DefaultMove},
    {"ControlWithdrawn", EDuringHop::ControlWithdrawn, EPlayerStateKind::None},
};

INSTANTIATE_TEST_SUITE_P(Mends, CoverHopTest, testing::ValuesIn(cHopCases),
                         [](const testing::TestParamInfo<HopCase>& info)
                         { return std::string(info.param.name); });

TEST_F(CoverTest, AVolumeThatOnlyHoldsTheStandingTopKeepsTheShrunkPlayerInCover)
{
    CoverController& wall = Wall(cWallAt);
    // Only the top of a standing capsule (1.8 m) reaches into it; the cover
    // capsule (1.26 m) does not.
    wall.BoxCollider()->SetCenter({0, 1.65f, -0.2f});
    wall.BoxCollider()->SetSize({3, 0.7f, 1.4f});
    Play();
    TakeCover();
    Frames(60);
    EXPECT_EQ(Kind(), EPlayerStateKind::CoverMove) << "the shrink is no exit";
    EXPECT_FLOAT_EQ(CapsuleScale(), 0.7f);
    EXPECT_EQ(feedback->Count(FeedbackTypes::StartCover), 1) << "and no flicker out and back";

    ASSERT_TRUE(HoldUntil(cDown, 60, [&] { return Kind() == EPlayerStateKind::DefaultMove; }));
    Hold(cDown, 30);
    EXPECT_EQ(Kind(), EPlayerStateKind::DefaultMove) << "standing up inside the volume is the same visit";
    EXPECT_LT(Position().z, 2.0f);
    EXPECT_EQ(feedback->Count(FeedbackTypes::StartCover), 1);
}

TEST_F(CoverTest, RequestsRefusedOrIgnoredByTheRules)
{
    CoverController& first = Wall(cWallAt);
    CoverController& second = Wall({8, 0, 4});
    Play();
    TakeCover();
    EXPECT_FALSE(player->TryStopCover(second)) << "not the remembered wall";
    EXPECT_EQ(Kind(), EPlayerStateKind::CoverMove);
    level->SetActivated(true);
    player->Die();
    EXPECT_FALSE(player->TryStartCover(second));
    EXPECT_FALSE(player->TryStopCover(first)) << "a dead player does not run";
    EXPECT_EQ(player->CoverController(), nullptr) << "but the wall is forgotten";
}

} // namespace
