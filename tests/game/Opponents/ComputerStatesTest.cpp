/*
 * Steps one opponent frame by frame through its states and checks the laser, animator, path
 * follower and facing on the way. Tuning and cohort are put in place before the opponent exists;
 * the opponent then receives control, and bounded polling waits for the next state, so a state
 * that never comes fails the test instead of hanging it. Successive polls measure durations,
 * because each one counts frames from the moment it is called.
 */
#include "tests/game/Opponents/OpponentFixture.h"

#include "game/Opponents/States/ComputerIdleState.h"
#include "game/Opponents/States/ComputerLookAroundState.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/States/ComputerWalkState.h"
#include "game/Services/AbTestController.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <glm/geometric.hpp>

#include <optional>

namespace
{

using DefaultNamespace::AttributeWeaponController;
using DefaultNamespace::ComputerIdleState;
using DefaultNamespace::ComputerLookAroundState;
using DefaultNamespace::ComputerShootPlayerState;
using DefaultNamespace::ComputerWalkState;
using LineTypes = DefaultNamespace::AttributeWeaponController::LineTypes;
using LibraryOrlix::Miscellaneous::ExtensionMethods::Animators::IsPlayingAnimation;
using OpponentTests::OpponentFixture;

class ComputerStatesTest : public OpponentFixture
{
protected:
    // Frames of 1/60 s until `done` holds (at most `limit`); the frame it
    // first held, if it did.
    template <class F>
    std::optional<int> FramesUntil(F done, int limit)
    {
        // The frame runs before the check, so a condition that already holds is reported as frame
        // 1, not 0. A limit of 120 waits at most two seconds.
        for (int frame = 1; frame <= limit; ++frame)
        {
            Frames(1);
            if (done())
                return frame;
        }
        return std::nullopt;
    }
    static float Seconds(int frames) { return static_cast<float>(frames) * cFrame; }

    static bool LaserShown(const AttributeWeaponController& gun) { return gun.Laser()->Owner().ActiveSelf(); }

    // A guard 5 m from the player, facing him, given control: the laser's
    // stages on the way and the time from standing to the first shot.
    void ExpectFirstShotAfter(float expected)
    {
        Player({0, 0, 2});
        ComputerPlayerController& self = Opponent({0, 0, -3});
        AttributeWeaponController& gun = *self.Weapon();

        self.SetControl(true);
        EXPECT_FALSE(LaserShown(gun)) << "a guard at rest shows no laser";
        EXPECT_EQ(gun.LineType(), LineTypes::Inactive);
        Frames(1);
        ASSERT_TRUE(self.StateMachine()->IsIn<ComputerShootPlayerState>()) << "the player is in plain sight";
        EXPECT_TRUE(LaserShown(gun));
        EXPECT_EQ(gun.LineType(), LineTypes::Searching) << "searching while it gets up";
        EXPECT_TRUE(self.IsLookingForPlayer());

        // This wait ends when the guard stands, so the next count starts there and leaves the
        // get-up time out of the delay.
        const std::optional<int> standing =
            FramesUntil([&] { return IsPlayingAnimation(*self.GetAnimator(), "Stand"); }, 120);
        ASSERT_TRUE(standing) << "the stand-up hands over to the aim";
        // Besides ruling out an early shot, this shows that no older bullet can satisfy the next
        // wait at once.
        EXPECT_EQ(gun.LastBullet(), nullptr) << "nothing is fired while getting up";
        const std::optional<int> shot = FramesUntil([&] { return gun.LastBullet() != nullptr; }, 240);
        ASSERT_TRUE(shot);
        EXPECT_EQ(gun.LineType(), LineTypes::Active) << "the aim rests on the player";
        EXPECT_TRUE(self.SetLaserPrecise());
        // Three frames are 0.05 s, so an expected 1 s accepts a shot about 57 to 63 frames after
        // standing.
        EXPECT_NEAR(Seconds(*shot), expected, 3 * cFrame) << "the aim delay, counted once standing";
        EXPECT_TRUE(self.Shoot());
    }
};

TEST_F(ComputerStatesTest, AGuardThatSeesThePlayerStandsUpAimsAndFiresAfterTheDelay)
{
    // The two delays lie a full second apart, far beyond the helper's tolerance, so using the
    // wrong one fails the test.
    settings->computerStartShootDelay = 1.0f;
    settings->computerStartShootSlowDelay = 2.0f;
    ExpectFirstShotAfter(1.0f);
}

TEST_F(ComputerStatesTest, TheSlowerCohortsGuardsTakeTheirLongerDelay)
{
    settings->computerStartShootDelay = 1.0f;
    settings->computerStartShootSlowDelay = 2.0f;
    // Bound before the helper creates the guard, so the cohort is in place however early it is
    // read.
    context.BindInstance(std::make_shared<DefaultNamespace::AbTestController::Data>(
        DefaultNamespace::AbTestController::Data::FromCohort("EnemiesTakeLongerToShoot")));
    ExpectFirstShotAfter(2.0f);
}

TEST_F(ComputerStatesTest, ALostPlayerIsSearchedForOnceEachWayThenTheGuardGoesBackToRest)
{
    settings->computerLosePlayerDelay = 1.0f;
    // Despite its name this acts as seconds per side: at 1.0 the whole search below should take 2
    // s, about 120 frames.
    settings->computerLookAroundSpeed = 1.0f;
    Player({0, 0, 2});
    ComputerPlayerController& self = Opponent({0, 0, -3});
    self.SetControl(true);
    ASSERT_TRUE(FramesUntil([&] { return IsPlayingAnimation(*self.GetAnimator(), "Stand"); }, 120));

    // Behind the guard, out of its cone, before it fires.
    MovePlayer({0, 0, -4.8f});
    // Taken before another frame runs, as the reference for both the sweep's width and the return
    // to the old facing.
    const glm::vec3 facing = self.GetTransform().Forward();
    const std::optional<int> searching =
        FramesUntil([&] { return self.StateMachine()->IsIn<ComputerLookAroundState>(); }, 180);
    ASSERT_TRUE(searching);
    // With a delay of 1 s, the two added frames and the tolerance of four accept a wait of about
    // 54 to 62 frames.
    EXPECT_NEAR(Seconds(*searching + 2), settings->computerLosePlayerDelay, 4 * cFrame);
    EXPECT_EQ(self.Weapon()->LineType(), LineTypes::Inactive);
    EXPECT_FALSE(self.SetLaserPrecise());

    float widest = 0.0f;
    const std::optional<int> gaveUp = FramesUntil(
        [&]
        {
            // Measured inside the polled condition so that every frame of the sweep is sampled.
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp. The angle has no sign, so this keeps the wider of the two
            // sides.
            widest = std::max(widest, glm::degrees(std::acos(std::clamp(
                                          glm::dot(self.GetTransform().Forward(), facing), -1.0f, 1.0f))));
            return self.StateMachine()->IsIn<ComputerIdleState>();
        },
        240);
    ASSERT_TRUE(gaveUp) << "the lost-player state hands over to the guard's rest at once";
    EXPECT_NEAR(Seconds(*gaveUp), 2 * settings->computerLookAroundSpeed, 3 * cFrame);
    EXPECT_NEAR(widest, 0.5f * settings->computerConeAngle, 1.0f) << "the sweep covers the cone";
    // A dot product within 0.001 of 1 allows about 2.5 degrees of leftover turn.
    EXPECT_NEAR(glm::dot(self.GetTransform().Forward(), facing), 1.0f, 1e-3f) << "and ends facing as before";
    EXPECT_FALSE(self.OverrideAimPoint()) << "the player is forgotten";
    EXPECT_FALSE(LaserShown(*self.Weapon()));
}

TEST_F(ComputerStatesTest, APatrolWalksToTheEndLooksAroundAndWalksBackTheWayItLastWent)
{
    Player({0, -2, 30}); // far out of sight
    ComputerPlayerController& self = Opponent({-2, 0, -4}, 0.0f, "Patroller");
    auto* follower = self.Owner().GetComponent<Engine::SplineFollower>();
    ASSERT_NE(follower, nullptr);
    self.SetControl(true);
    ASSERT_TRUE(self.StateMachine()->IsIn<ComputerWalkState>());
    // Casts afresh on every call because the current state can change. The result is null outside
    // ComputerWalkState, so the uses below rely on the patroller staying in it, which is why the
    // player is kept out of sight. The LookAround awaited below is a phase of this walk state, not
    // ComputerLookAroundState.
    const auto Walk = [&] { return dynamic_cast<ComputerWalkState*>(self.StateMachine()->CurrentState()); };

    ASSERT_TRUE(FramesUntil([&] { return Walk()->State() == ComputerWalkState::States::Walking; }, 120));
    const glm::vec3 start = self.GetTransform().Position();
    ASSERT_TRUE(FramesUntil([&] { return follower->RelativePosition() >= 1.0f; }, 900)) << "walks to the end";
    EXPECT_GT(glm::distance(self.GetTransform().Position(), start), 4.0f);
    // Gives the walk state two frames to react to the path's end. The direction must already be
    // reversed while the follower is still off.
    Frames(2);
    EXPECT_FALSE(follower->IsEnabled()) << "stands at the end";
    EXPECT_EQ(Walk()->Direction(), Engine::ESplineDirection::Backward);
    ASSERT_TRUE(FramesUntil([&] { return Walk()->State() == ComputerWalkState::States::LookAround; }, 5));
    ASSERT_TRUE(FramesUntil([&] { return Walk()->State() == ComputerWalkState::States::Walking; }, 240))
        << "turns about once the look-around is over";
    // Half a second is enough to leave the end and turn; the facing check only asks for a forward
    // vector pointing towards negative z.
    Frames(30);
    EXPECT_LT(follower->RelativePosition(), 1.0f) << "and walks back";
    EXPECT_LT(glm::dot(self.GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f) << "facing the way back";

    // Taking control away and giving it back must not reset the direction to Forward.
    self.SetControl(false);
    EXPECT_FALSE(follower->IsEnabled());
    self.SetControl(true);
    EXPECT_EQ(Walk()->Direction(), Engine::ESplineDirection::Backward)
        << "an interrupted patrol goes on its way";
}

TEST_F(ComputerStatesTest, AFollowerAtAnEndStartsTheOtherWay)
{
    Player({0, -2, 30});
    ComputerPlayerController& self = Opponent({-2, 0, -4}, 0.0f, "Patroller");
    auto* follower = self.Owner().GetComponent<Engine::SplineFollower>();
    follower->SetPath(self.SplinePath());
    // Placed at the far end and heading Forward, the follower has no path left ahead, so only
    // Backward leads anywhere.
    follower->SetRelativePosition(1.0f);
    follower->SetDirection(Engine::ESplineDirection::Forward);
    self.SetControl(true);
    // No frame has run since control was given, so the direction must be chosen on entering the
    // walk state.
    auto* walk = dynamic_cast<ComputerWalkState*>(self.StateMachine()->CurrentState());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->Direction(), Engine::ESplineDirection::Backward);
}

TEST_F(ComputerStatesTest, APatrollerThatSeesThePlayerStopsAndShoots)
{
    // Same x as the patroller and 8 m ahead of it, so the player stands straight in its view.
    Player({-2, 0, 4});
    ComputerPlayerController& self = Opponent({-2, 0, -4}, 0.0f, "Patroller");
    self.SetControl(true);
    ASSERT_TRUE(FramesUntil([&] { return self.StateMachine()->IsIn<ComputerShootPlayerState>(); }, 120));
    auto* follower = self.Owner().GetComponent<Engine::SplineFollower>();
    // A follower left enabled could keep carrying the opponent along its path while it shoots.
    EXPECT_FALSE(follower->IsEnabled()) << "the patrol pauses";
    EXPECT_FALSE(self.GetAnimator()->GetBool("walk"));
    EXPECT_TRUE(self.GetAnimator()->GetBool("standup"));
}

} // namespace
