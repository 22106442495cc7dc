#include "tests/game/Player/HumanPlayerFixture.h"

#include "support/LogCapture.h"

#include "game/Obstacles/AbstractAnimatedPassController.h"
#include "game/Obstacles/ZiplineController.h"
#include "game/Player/ColliderController.h"
#include "game/Player/States/AbstractAnimatedPassState.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/DefaultMoveState.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplinePath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using DefaultNamespace::AbstractAnimatedPassController;
using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::HumanPlayerController;
using PlayerTests::HumanPlayerFixture;

glm::vec3 Turned(float yaw, glm::vec3 v)
{
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * v;
}

class AnimatedPassTest : public HumanPlayerFixture
{
protected:
    // The player stands at the origin with control; the obstacle is placed
    // `distance` ahead along the direction `yaw` turns world +z to, and the
    // thumb runs the player that way.
    AbstractAnimatedPassController& Approach(const std::string& resource, float yaw, float distance = 4.0f)
    {
        HumanPlayerController& self = Spawn();
        self.SetControl(true);
        Engine::GameObject& obstacle = Place(resource, Turned(yaw, {0, 0, distance}), yaw);
        placed = &obstacle;
        Frames(1);
        const glm::vec3 direction = Turned(yaw, {0, 0, 1});
        Drag({direction.x * 100.0f, direction.z * 100.0f}, 0);
        return *obstacle.GetComponent<AbstractAnimatedPassController>();
    }
    // A fresh course: the last obstacle and player gone.
    void Clear()
    {
        if (placed.IsValid())
            world.Destroy(*placed);
        if (player != nullptr)
            world.Destroy(player->Owner());
        player = nullptr;
        Release(1);
    }
    bool InPass() const { return DefaultNamespace::IsAnimatedPass(player->CurrentStateKind()); }
    glm::vec3 PlayerPosition() const { return player->GetTransform().Position(); }

    Engine::Ref<Engine::GameObject> placed;
};

struct PassCase
{
    const char* resource;
    EPlayerStateKind kind;
    glm::vec3 pointEnd; // where the obstacle's clip leaves Point, in the obstacle's frame
};

// Each pass ends at its carrier's last place (drawn onto it across and in
// height, the depth the player entered with kept) and launches the player
// with the end velocity turned into the carrier's frame; the obstacle
// returns to idle for the next visit.
TEST_F(AnimatedPassTest, EachPassRidesItsCarrierToTheEndAndLaunchesInTheCarriersFrame)
{
    const PassCase cases[] = {
        {"Templates/Obstacles/Vault Wall", EPlayerStateKind::Vault, {0, 0, 1.1f}},
        {"Templates/Obstacles/Slide Bar", EPlayerStateKind::Slide, {0, 0, 1.6f}},
        {"Templates/Obstacles/Swing Bar Wide", EPlayerStateKind::Swing, {0, 0.1f, 1.8f}},
    };
    for (const PassCase& pass : cases)
        for (const float yaw : {0.0f, 90.0f})
        {
            SCOPED_TRACE(std::string(pass.resource) + " turned " + std::to_string(yaw));
            Clear();
            AbstractAnimatedPassController& obstacle = Approach(pass.resource, yaw, 3.5f);
            ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120) << "the run reaches the trigger";
            EXPECT_EQ(player->CurrentStateKind(), pass.kind);
            Frames(1);
            Engine::Transform& point = obstacle.Point()->GetTransform();
            const float keptDepth = point.InverseTransformPoint(PlayerPosition()).z;
            if (pass.kind == EPlayerStateKind::Slide)
            {
                EXPECT_EQ(player->GetColliderController()->State(),
                          DefaultNamespace::ColliderController::States::Crouch);
            }

            glm::vec3 last = PlayerPosition();
            ASSERT_LT(FramesUntil(
                          [&]
                          {
                              if (InPass())
                                  last = PlayerPosition();
                              return !InPass();
                          },
                          200),
                      200)
                << "the obstacle reports the end of its path";
            EXPECT_EQ(player->CurrentStateKind(), EPlayerStateKind::DefaultMove);
            const glm::vec3 end =
                obstacle.GetTransform().TransformPoint(pass.pointEnd + glm::vec3(0, 0, keptDepth));
            EXPECT_LT(glm::distance(last, end), 0.3f) << "the ride ends at the carrier's last place";
            const glm::vec3 launch = Turned(yaw, settings->vaultEndVelocity);
            EXPECT_LT(glm::distance(player->Body()->Velocity(), launch), 0.05f)
                << "launched with the end velocity in the carrier's frame";
            EXPECT_TRUE(player->Body()->UseGravity());
            EXPECT_EQ(player->GetColliderController()->State(),
                      DefaultNamespace::ColliderController::States::Stand);
            Frames(3);
            auto* animator = obstacle.Owner().GetComponent<Engine::Animator>();
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle")) << "ready for the next visit";
            Release();
        }
}

// Entering off-centre: drawn across onto the carrier within 0.2 s, the
// depth the player entered with kept.
TEST_F(AnimatedPassTest, AnOffCentreEntryIsDrawnOntoTheCarrierAcrossButKeepsItsDepth)
{
    HumanPlayerController& self = Spawn({1.2f, 0, 0});
    self.SetControl(true);
    Engine::GameObject& wall = Place("Templates/Obstacles/Vault Wall Wide", {0, 0, 3.5f});
    auto& vault = *wall.GetComponent<AbstractAnimatedPassController>();
    Frames(1);
    Drag({0, 100}, 0);
    ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
    Engine::Transform& point = vault.Point()->GetTransform();
    const glm::vec3 entered = point.InverseTransformPoint(PlayerPosition());
    ASSERT_GT(entered.x, 1.0f);
    Frames(14); // past the 0.2 s pull
    const glm::vec3 riding = point.InverseTransformPoint(PlayerPosition());
    EXPECT_NEAR(riding.x, 0.0f, 0.02f) << "drawn across onto the carrier";
    EXPECT_NEAR(riding.z, entered.z, 0.02f) << "the depth it entered with is kept";
    EXPECT_NEAR(self.GetTransform().Forward().z, 1.0f, 0.02f) << "turned along the carrier";
}

TEST_F(AnimatedPassTest, APassIsRefusedWhileAnotherRunsAndASecondVisitStartsNothing)
{
    AbstractAnimatedPassController& vault = Approach("Templates/Obstacles/Vault Wall", 0.0f);
    // A second vault wall overlapping the first one's path.
    Place("Templates/Obstacles/Vault Wall Wide", {0, 0, 5.0f});
    ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
    auto* first = State<DefaultNamespace::AbstractAnimatedPassState>();
    Frames(20);
    EXPECT_EQ(State<DefaultNamespace::AbstractAnimatedPassState>(), first)
        << "the wide wall's trigger is touched mid-vault and refused";
    EXPECT_EQ(first->AnimatedPassController(), &vault);
}

TEST_F(AnimatedPassTest, TheZiplineStartsAtTheNearestCablePointAndLaunchesAtItsEnd)
{
    HumanPlayerController& self = Spawn({0.6f, 0, 0});
    self.SetControl(true);
    // The grab zone is 3 m ahead; the cable runs on down over the gap.
    Engine::GameObject& line = Place("Templates/Obstacles/Zipline", {0.6f, 0, 3.5f});
    auto& zipline = *line.GetComponent<DefaultNamespace::ZiplineController>();
    Frames(1);
    Drag({0, 100}, 0);
    ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::Zipline);
    EXPECT_TRUE(self.GetAnimator()->GetBool("zipline"));
    const Engine::SplinePath& cable = *zipline.splineController->Path();
    const float grabbed = zipline.splineController->RelativePosition();
    EXPECT_GT(grabbed, 0.01f) << "not the start of the cable: the player grabbed it further along";
    const glm::vec3 hands = PlayerPosition() + glm::vec3(0, 2.1f, 0);
    EXPECT_NEAR(grabbed, cable.NearestRelativeToWorld(hands), 0.03f);
    Release();
    Frames(15);
    EXPECT_LT(glm::distance(PlayerPosition(), zipline.Point()->GetTransform().Position()), 0.05f)
        << "hanging under the trolley after the 0.2 s pull";

    ASSERT_LT(FramesUntil([&] { return !InPass(); }, 600), 600);
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::DefaultMove);
    EXPECT_FALSE(self.GetAnimator()->GetBool("zipline"));
    EXPECT_NEAR(zipline.splineController->RelativePosition(), 1.0f, 1e-3f);
    EXPECT_FALSE(zipline.splineController->IsMoving()) << "the follower stops at the end";
    EXPECT_LT(glm::distance(self.Body()->Velocity(), settings->ziplineEndVelocity), 0.05f);
    EXPECT_LT(glm::distance(PlayerPosition() + glm::vec3(0, 2.1f, 0), cable.WorldPointAt(1.0f)), 0.3f);
}

// Death mid-pass ends the pass at once: the body falls again, the capsule
// stands, and the obstacle's later end launches no corpse.
TEST_F(AnimatedPassTest, DeathMidPassEndsItCleanlyAndTheEndLaunchesNothing)
{
    for (const char* resource : {"Templates/Obstacles/Slide Bar", "Templates/Obstacles/Zipline"})
    {
        SCOPED_TRACE(resource);
        Clear();
        AbstractAnimatedPassController& obstacle = Approach(resource, 0.0f, 3.5f);
        ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
        Frames(10);
        int finishes = 0;
        glm::vec3 atFinish{0.0f};
        // Heard after the pass's own subscription, so it sees any launch.
        Engine::ScopedConnection counted = obstacle.Finish.Subscribe(
            [&]
            {
                ++finishes;
                atFinish = player->Body()->Velocity();
            });
        level->SetIsActivated(true);
        player->OnHit(PlayerPosition() + glm::vec3(0, 1, 0), {1, 0, 0}, 1.0f);
        EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr);
        EXPECT_TRUE(player->Body()->UseGravity());
        EXPECT_EQ(player->GetColliderController()->State(),
                  DefaultNamespace::ColliderController::States::Stand);
        FramesUntil([&] { return finishes > 0; }, 600);
        ASSERT_EQ(finishes, 1) << "the obstacle still runs to its end";
        for (const glm::vec3 launch : {settings->vaultEndVelocity, settings->ziplineEndVelocity})
            EXPECT_GT(glm::distance(atFinish, launch), 0.01f) << "no launch of a corpse";
        EXPECT_NE(State<DefaultNamespace::DeadState>(), nullptr);
    }
}

// Content that never reports the end of its path, or an obstacle destroyed
// mid-ride, never keeps the player: the ride gives up and hands back.
TEST_F(AnimatedPassTest, AnObstacleThatNeverFinishesOrIsDestroyedMidRideHandsBackControl)
{
    AbstractAnimatedPassController& vault = Approach("Templates/Obstacles/Vault Wall", 0.0f);
    ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
    // An animator that stops mid-path never raises OnFinish.
    vault.Owner().GetComponent<Engine::Animator>()->SetEnabled(false);
    const int frames = FramesUntil([&] { return !InPass(); }, 600);
    EXPECT_LT(frames, 600);
    EXPECT_GT(frames, 60) << "it waited for the path's length and a margin first";
    EXPECT_EQ(player->CurrentStateKind(), EPlayerStateKind::DefaultMove);
    Release();

    Engine::GameObject& slide =
        Place("Templates/Obstacles/Slide Bar", PlayerPosition() + glm::vec3(0, 0, 3.0f));
    Frames(1);
    Drag({0, 100}, 0);
    ASSERT_LT(FramesUntil([&] { return InPass(); }, 120), 120);
    Frames(5);
    world.Destroy(slide);
    Frames(2);
    EXPECT_EQ(player->CurrentStateKind(), EPlayerStateKind::DefaultMove);
    EXPECT_EQ(player->GetColliderController()->State(), DefaultNamespace::ColliderController::States::Stand);
}

// An obstacle squashed flat (scaled to 0 on an axis) has a carrier whose
// frame has no inverse: the pass hands back at once and no NaN reaches the
// player, where the pins would otherwise write it every frame.
TEST_F(AnimatedPassTest, AnObstacleSquashedFlatIsNoRideAndNeverPutsThePlayerAtNaN)
{
    struct Case
    {
        const char* resource;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"Templates/Obstacles/Vault Wall", {1, 1, 0}},
        {"Templates/Obstacles/Vault Wall", {0, 1, 1}},
        {"Templates/Obstacles/Zipline", {1, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.resource) + " scaled " + std::to_string(c.scale.x) + " " +
                     std::to_string(c.scale.y) + " " + std::to_string(c.scale.z));
        Clear();
        AbstractAnimatedPassController& obstacle = Approach(c.resource, 0.0f, 3.5f);
        obstacle.GetTransform().SetLocalScale(c.scale);
        TestSupport::LogCapture log;
        for (int frame = 0; frame < 90; ++frame)
        {
            Frames(1);
            const glm::vec3 at = PlayerPosition();
            const glm::vec3 velocity = player->Body()->Velocity();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << frame;
            ASSERT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z))
                << frame;
        }
        const std::vector<std::string> errors = log.Texts(Engine::Log::ELevel::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [](const std::string& e)
                                { return e.find("squashed flat") != std::string::npos; }))
            << "the trigger still asked for the pass";
        EXPECT_FALSE(InPass()) << "handed back, not held";
        EXPECT_TRUE(player->Body()->UseGravity());
    }
}

} // namespace
