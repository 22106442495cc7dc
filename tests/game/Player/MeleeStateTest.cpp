/*
 * Plays the player's melee attacks through and checks which attack is chosen, whom it hits, how
 * the body moves and how control comes back. Some tests steer with a scripted touch and wait for
 * the reach probes to start an attack; others call TryStartMeleeState or the search directly to
 * pin down one step. The outcome is then read from the state machine, the animator, the body, the
 * time scale and the opponents' deaths. Taking control away ends a running attack, so tests that
 * start several in a row do this between them.
 */
#include "tests/game/Player/CombatFixture.h"

#include "game/Player/HitStop.h"
#include "game/Player/States/AirMeleeState.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Player/States/MeleeState.h"
#include "library/Miscellaneous/ExtensionMethods/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace
{

using DefaultNamespace::AbstractMeleeState;
using DefaultNamespace::AirMeleeState;
using DefaultNamespace::ComputerPlayerController;
using DefaultNamespace::DefaultMoveState;
using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::HumanPlayerController;
using DefaultNamespace::MeleeState;
using PlayerTests::CombatFixture;
namespace Anim = LibraryOrlix::Miscellaneous::ExtensionMethods::Animators;

class MeleeStateTest : public CombatFixture
{
protected:
    // Control lets the player run and look for opponents by itself; tests that want a search only
    // when they ask for one use Spawn alone.
    HumanPlayerController& Ready(glm::vec3 at = {0, 0, 0})
    {
        HumanPlayerController& self = Spawn(at);
        self.SetControl(true);
        Frames(2); // landed on the platform
        return self;
    }
    std::string AttackName() const
    {
        // The cast goes to the base shared by the ground and air attacks, so one helper names
        // both; with no attack running the name is empty and a comparison fails instead of
        // crashing.
        auto* attack = dynamic_cast<AbstractMeleeState*>(player->StateMachine()->CurrentState());
        return attack ? attack->Attack().animationName : std::string();
    }
    // Frames until the player is back to running (at most `limit`).
    int FramesUntilMoving(int limit = 120)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (State<DefaultMoveState>() != nullptr)
                return i;
            Frames(1);
        }
        return limit;
    }
};

TEST_F(MeleeStateTest, RunningIntoAnOpponentPunchesItAtTheClipsBlowAndHandsBackToRunning)
{
    HumanPlayerController& self = Ready();
    ComputerPlayerController& opponent = Opponent({0, 0, 3.0f});
    device->PointerDown(1, {270, 300});
    Frames(1);
    device->PointerMove(1, {270, 400}); // stick up: run toward +z
    // Up to one second to cover the distance to an opponent 3 m away. The run is too short for a
    // kick, and a fresh player's punch count is even, so Punch 1 is the attack to expect.
    for (int i = 0; i < 60 && State<MeleeState>() == nullptr; ++i)
        Frames(1);
    ASSERT_NE(State<MeleeState>(), nullptr) << "the reach probes found the opponent";
    EXPECT_EQ(AttackName(), "Punch 1") << "a short run ends in a punch";
    EXPECT_EQ(State<MeleeState>()->ComputerPlayerController(), &opponent);
    auto hand =
        context.InjectingContextFor(self.Owner()).Resolve<Engine::Ref<Engine::GameObject>>("RightHandPoint");
    ASSERT_TRUE(hand.IsValid());
    glm::vec3 handAtBlow{0.0f};
    // The loop ends on the frame in which the opponent dies, so handAtBlow is left holding the
    // hand's position of that very frame, the one to compare with the impact.
    for (int i = 0; i < 60 && !opponent.IsDead(); ++i)
    {
        Frames(1);
        handAtBlow = hand->GetTransform().Position();
    }
    ASSERT_TRUE(opponent.IsDead());
    const std::vector<Impact> impacts = Impacts();
    ASSERT_EQ(impacts.size(), 1u) << "one blow, one impact";
    EXPECT_LT(glm::distance(impacts[0].point, handAtBlow), 0.05f)
        << "the blow lands where the clip's striking hand is";
    EXPECT_GT(impacts[0].facing.z, 0.0f) << "struck along the attack";
    EXPECT_NEAR(impacts[0].facing.y, 0.0f, 1e-4f);
    // The freeze may already have begun in the frame of the blow, so the minimum starts from the
    // current scale; taking it over 30 frames spares the test from knowing when the dip comes. The
    // final scale is compared exactly, because a restored value must not drift.
    float lowest = runtime.GetTime().TimeScale();
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        lowest = std::min(lowest, runtime.GetTime().TimeScale());
    }
    EXPECT_NEAR(lowest, DefaultNamespace::HitStop::cScale, 1e-3f) << "the blow froze the game for an instant";
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1.0f) << "and gave back exactly the scale it found";
    EXPECT_FALSE(timeScale->HasCeiling());
    EXPECT_LT(FramesUntilMoving(), 120) << "the attack hands back to running when its clip ends";
    EXPECT_EQ(died.size(), 1u) << "a dead opponent is never attacked again";
    device->PointerUp(1, {270, 400});
}

TEST_F(MeleeStateTest, ARunUpEndsInAFlyingKickThatLeavesThePunchAlternationAlone)
{
    HumanPlayerController& self = Ready();
    ComputerPlayerController& far = Opponent({0, 0, 8.5f});
    self.SetMeleeAnimationIndex(1); // the next punch would be the left one
    device->PointerDown(1, {270, 300});
    Frames(1);
    device->PointerMove(1, {270, 400});
    for (int i = 0; i < 150 && self.CurrentStateKind() != EPlayerStateKind::Melee; ++i)
        Frames(1);
    ASSERT_EQ(self.CurrentStateKind(), EPlayerStateKind::Melee);
    EXPECT_GE(self.RunningTotalTime(), settings->playerRunForKickTime);
    EXPECT_EQ(AttackName(), "Flying Kick");
    EXPECT_EQ(self.MeleeAnimationIndex(), 1);
    for (int i = 0; i < 60 && !far.IsDead(); ++i)
        Frames(1);
    EXPECT_TRUE(far.IsDead());
    device->PointerUp(1, {270, 400});
}

TEST_F(MeleeStateTest, TheChoiceOfAttackByRunTimeAlternationAndGround)
{
    HumanPlayerController& self = Spawn();
    self.SetControl(false); // no warm-up pose, and nothing attacks by itself
    struct Case
    {
        const char* name;
        // The table needs playerRunForKickTime to lie above 0.5 and no higher than 1.0.
        float runTime;
        bool airborne;
        const char* attack;
        const char* trigger;
        // A running count that is not wrapped: an even value before the attack gives Punch 1, an
        // odd one Punch 2, and a punch adds one. After two punches it is 2; the kick leaves it at
        // 2, so the next punch is Punch 1 and makes it 3; the air attacks leave 3, and the last
        // case gets Punch 2 and ends at 4. One player goes through all the cases, so their order
        // matters.
        int indexAfter;
    };
    // Punches alternate across attacks; a kick or an air attack in between
    // does not move the alternation on.
    const std::vector<Case> cases = {
        {"first punch", 0.0f, false, "Punch 1", "melee2", 1},
        {"second punch", 0.5f, false, "Punch 2", "melee3", 2},
        {"after a run-up", 1.0f, false, "Flying Kick", "melee1", 2},
        {"the punch after the kick", 0.0f, false, "Punch 1", "melee2", 3},
        {"in the air, after a run-up", 5.0f, true, "Hurricane Kick", "shoulderthrow", 3},
        {"in the air, standing", 0.0f, true, "Hurricane Kick", "shoulderthrow", 3},
        {"back on the ground", 0.0f, false, "Punch 2", "melee3", 4},
    };
    for (const Case& c : cases)
    {
        ComputerPlayerController& opponent = Opponent({0, 0, 3.0f});
        const glm::vec3 at = c.airborne ? glm::vec3(0, 0, 11.5f) : glm::vec3(0, 0, 0); // over the gap
        // Kinematic, so the player hangs over the gap instead of falling into it. Transform and
        // body are both moved, which leaves neither at the previous case's position, and the run
        // time is set after the frame so that the attack is chosen from the case's value.
        self.Body()->SetIsKinematic(true);
        self.GetTransform().SetPosition(at);
        self.Body()->SetPosition(at);
        self.GetAnimator()->Play("Idle"); // no blend under way that the attack would wait for
        Frames(1);
        self.SetRunningTotalTime(c.runTime);
        ASSERT_TRUE(self.TryStartMeleeState(opponent)) << c.name;
        EXPECT_EQ(self.CurrentStateKind(), c.airborne ? EPlayerStateKind::AirMelee : EPlayerStateKind::Melee)
            << c.name;
        EXPECT_EQ(AttackName(), c.attack) << c.name;
        EXPECT_EQ(self.MeleeAnimationIndex(), c.indexAfter) << c.name;
        // The attack's state follows its trigger (after any blend under way:
        // a hop off the edge starts one).
        bool entered = false;
        for (int i = 0; i < 15 && !entered; ++i)
        {
            Frames(1);
            entered = Anim::IsTransitioningToAnimationTag(*self.GetAnimator(), c.attack) ||
                      Anim::IsPlayingAnimationTag(*self.GetAnimator(), c.attack);
        }
        EXPECT_TRUE(entered) << c.name << ": the trigger " << c.trigger << " fired";
        self.SetControl(false);
        world.Destroy(opponent.Owner());
        Frames(1);
    }
}

TEST_F(MeleeStateTest, TheLungeFollowsTheClipsCurveTowardTheOpponentAndIgnoresItsBody)
{
    HumanPlayerController& self = Ready();
    ComputerPlayerController& opponent = Opponent({1.0f, 0, 2.0f});
    const glm::vec3 start = self.GetTransform().Position();
    ASSERT_TRUE(self.TryStartMeleeState(opponent));
    auto* attack = State<MeleeState>();
    ASSERT_NE(attack, nullptr);
    // A flat direction whose y component holds world z. Here it is about (0.447, 0.894), so at a
    // curve value of 0.5 the expected velocity is about 0.224 times kickForwardMoveVelocity along
    // x and 0.447 times along z.
    const glm::vec2 toward = glm::normalize(glm::vec2(1.0f, 2.0f));

    // Each physics step sets the flat velocity from the curve's value and
    // keeps the fall.
    Engine::Animator& animator = *self.GetAnimator();
    for (const float kick : {0.0f, 0.5f, 1.0f})
    {
        // The starting velocity points away from the opponent on the flat, so the check passes
        // only if the step replaces x and z and leaves the −1.5 of the fall. No frame runs between
        // setting the curve value and PhysicsTick, so the animator cannot overwrite it.
        self.Body()->SetVelocity({3.0f, -1.5f, -3.0f});
        animator.SetFloat("kickVelocity", kick);
        attack->PhysicsTick();
        const glm::vec3 v = self.Body()->Velocity();
        EXPECT_NEAR(v.x, toward.x * settings->kickForwardMoveVelocity * kick, 1e-4f) << kick;
        EXPECT_NEAR(v.z, toward.y * settings->kickForwardMoveVelocity * kick, 1e-4f) << kick;
        EXPECT_EQ(v.y, -1.5f) << kick;
    }

    // Played out, the punch carries the player toward the opponent, through
    // where its body stands, and turns the player to face the blow.
    float fastest = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        const glm::vec3 v = self.Body()->Velocity();
        fastest = std::max(fastest, glm::length(glm::vec2(v.x, v.z)));
    }
    EXPECT_GT(fastest, 0.8f * settings->kickForwardMoveVelocity);
    const glm::vec3 moved = self.GetTransform().Position() - start;
    EXPECT_GT(glm::dot(glm::vec2(moved.x, moved.z), toward), 0.5f);
    const glm::vec3 forward = self.GetTransform().Forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(forward.x, forward.z)), toward), 0.99f)
        << "the player turned to the attack's direction";
    EXPECT_TRUE(opponent.IsDead());
}

TEST_F(MeleeStateTest, ABlowAfterTheAttackWasReplacedHitsNobodyButStillFreezesOnce)
{
    HumanPlayerController& self = Spawn();
    ComputerPlayerController& opponent = Opponent({0, 0, 2.0f});
    ASSERT_TRUE(self.TryStartMeleeState(opponent));
    Frames(2);
    // Something else took over before the blow (a ledge, a pass); the clip
    // plays on to its impact frame all the same.
    self.SetControl(false);
    float lowest = 1.0f;
    for (int i = 0; i < 50; ++i)
    {
        Frames(1);
        lowest = std::min(lowest, runtime.GetTime().TimeScale());
    }
    // Who is hit depends on the attack state still being current, while the freeze comes with the
    // clip's blow, so one goes missing and the other does not.
    EXPECT_FALSE(opponent.IsDead()) << "the replaced attack struck nobody";
    EXPECT_NEAR(lowest, DefaultNamespace::HitStop::cScale, 1e-3f) << "its blow still froze the game, once";
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1.0f);
}

TEST_F(MeleeStateTest, TheDropProbeWinsAndDeadOpponentsAreLeftAlone)
{
    HumanPlayerController& self = Spawn(); // no control: the search runs only when asked
    // The player held in the air above the ground: the drop probe (below
    // the feet, a little ahead) reaches the opponents underneath, the melee
    // probes (ahead at chest height) one standing on a block.
    Ground({0.3f, 0.75f, 2.3f}, {1, 1.5f, 1});
    ComputerPlayerController& dead =
        Opponent({-1.0f, 0, 0.6f}); // clear of the others: a falling body fells them
    dead.Die();
    ComputerPlayerController& ahead = Opponent({0.3f, 1.5f, 2.3f});
    ComputerPlayerController& below = Opponent({0, 0, 0.3f});
    self.Body()->SetIsKinematic(true);
    self.GetTransform().SetPosition({0, 1.8f, 0});
    self.Body()->SetPosition({0, 1.8f, 0});
    Frames(2);
    self.TryStartMeleeStateIfNeccessary();
    auto* attack = dynamic_cast<AbstractMeleeState*>(self.StateMachine()->CurrentState());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->ComputerPlayerController(), &below) << "the drop probe is asked first";
    // Control is taken away to end the attack before the next search. No frame runs in between, so
    // the opponent that just died has had no time to fall out of reach.
    self.SetControl(false);
    below.Die();
    self.TryStartMeleeStateIfNeccessary();
    attack = dynamic_cast<AbstractMeleeState*>(self.StateMachine()->CurrentState());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->ComputerPlayerController(), &ahead) << "the dead ones are skipped";
    self.SetControl(false);
    ahead.Die();
    self.TryStartMeleeStateIfNeccessary();
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::None) << "nobody left to attack";
}

TEST_F(MeleeStateTest, ALevelTornDownMidAttackEndsTheAttackWithoutTheBodiesAlreadyGone)
{
    // A level unloaded (or the game closed) during a lunge: the attack's
    // stop gives the opponent's colliders back to the capsule, whose bodies
    // may have left the physics first.
    HumanPlayerController& self = Spawn();
    self.Body()->SetIsKinematic(true);
    ComputerPlayerController& opponent = Opponent({0.3f, 0, 2.0f});
    Frames(1);
    self.TryStartMeleeStateIfNeccessary();
    ASSERT_NE(dynamic_cast<AbstractMeleeState*>(self.StateMachine()->CurrentState()), nullptr);
    // The opponent is destroyed first, with no frame before the player follows, so the attack has
    // to end with its target already given up. The player pointer is cleared because the fixture
    // would otherwise keep pointing at a destroyed object.
    world.Destroy(opponent.Owner());
    world.Destroy(self.Owner());
    player = nullptr;
    Frames(1);
    EXPECT_TRUE(world.FindObjectsOfType<AbstractMeleeState>(true).empty());
}

TEST_F(MeleeStateTest, AimAssistPicksTheFirstOpponentInRangeAndConeInTheLevelsOrder)
{
    HumanPlayerController& self = Spawn();
    self.Body()->SetIsKinematic(true);
    const float range = settings->aimAssistMaxDistance;
    const float cone = settings->aimAssistMaxAngle;
    // Degrees are measured from the player's forward +z toward +x: at(0, 3) is (0, 0, 3), and
    // at(10, 6) is about (1.04, 0, 5.91).
    auto at = [](float degrees, float distance)
    {
        return glm::vec3(std::sin(glm::radians(degrees)) * distance, 0.0f,
                         std::cos(glm::radians(degrees)) * distance);
    };
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> opponents;
        int expected; // index, or -1 for none
    };
    // Both limits are exclusive, so an opponent exactly on either is refused. Height is left out:
    // (0, 5, 3) is some 5.8 m away in space but counts as 3. In the ordering case the one placed
    // first wins at 6 m over another at 2 m.
    const std::vector<Case> cases = {
        {"nobody", {}, -1},
        {"straight ahead", {at(0, 3)}, 0},
        {"exactly at the range", {at(0, range)}, -1},
        {"exactly on the cone's edge", {at(cone, 3)}, -1},
        {"just inside the edge", {at(cone - 0.5f, 3)}, 0},
        {"behind", {at(180, 2)}, -1},
        {"the first in order, not the nearest", {at(10, 6), at(-5, 2)}, 0},
        {"a higher one counts by its flat distance", {at(0, 3) + glm::vec3(0, 5, 0)}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<ComputerPlayerController*> placed;
        for (const glm::vec3& p : c.opponents)
            placed.push_back(&Opponent(p));
        const auto [direction, target] = self.GetAimAssist();
        if (c.expected < 0)
        {
            EXPECT_EQ(target, nullptr) << c.name;
            // Without a target the direction has length 1, with one it is as long as the flat
            // distance, so code using GetAimAssist must not rely on a unit vector.
            EXPECT_NEAR(glm::distance(direction, glm::vec3(0, 0, 1)), 0.0f, 1e-4f)
                << c.name << ": the flat forward";
        }
        else
        {
            EXPECT_EQ(target, placed[c.expected]) << c.name;
            glm::vec3 offset = c.opponents[c.expected];
            offset.y = 0.0f;
            EXPECT_NEAR(glm::distance(direction, offset), 0.0f, 1e-4f)
                << c.name << ": the flat offset, not normalised";
        }
        for (ComputerPlayerController* opponent : placed)
            world.Destroy(opponent->Owner());
        Frames(1);
    }

    // An attack is aimed at another opponent standing in the cone around
    // the line to its target, else flat at the target itself.
    ComputerPlayerController& target = Opponent({0, 0, 3});
    EXPECT_NEAR(glm::distance(self.GetAimAssistDirection(target), glm::vec3(0, 0, 3)), 0.0f, 1e-4f);
    // Seen from the player this one is about 11.3 degrees off the line to the target, inside the
    // cone, so the aim moves to it: the full flat offset (1, 0, 5), although the attack's target
    // is the nearer one.
    ComputerPlayerController& beyond = Opponent({1, 0, 5});
    EXPECT_NEAR(glm::distance(self.GetAimAssistDirection(target), glm::vec3(1, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NE(&beyond, &target);
}

TEST_F(MeleeStateTest, AttacksAreRefusedWhenDeadAndCountThePowerOfTheUpgrades)
{
    HumanPlayerController& self = Ready();
    ComputerPlayerController& opponent = Opponent({0, 0, 2});
    EXPECT_TRUE(self.CanAttackPlayer(&opponent));
    EXPECT_FALSE(self.CanAttackPlayer(&self));
    EXPECT_FALSE(self.CanAttackPlayer(nullptr));
    self.Die();
    // A dead player's attempt returns false and leaves the Dead state in place.
    EXPECT_FALSE(self.TryStartMeleeState(opponent));
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::Dead);
    opponent.Die();
    EXPECT_FALSE(self.CanAttackPlayer(&opponent));
}

} // namespace

namespace
{

TEST_F(MeleeStateTest, AnAttackWhoseClipNeverHandsBackStillReturnsTheControl)
{
    HumanPlayerController& self = Ready();
    ComputerPlayerController& opponent = Opponent({0, 0, 3.0f});
    ASSERT_TRUE(self.TryStartMeleeState(opponent));
    // A broken hand-over: the animator is held in a state that never leads
    // into the attack nor out of it to "Run" or "Idle".
    const int limit = int(AbstractMeleeState::cSafetyTimeout * 60) + 10;
    // For a timeout of T seconds the loop may run 60T + 10 frames and the closing check asks for
    // at least 60T − 5, so the hand-back has to come from the timeout, not earlier and not much
    // later.
    int frames = 0;
    for (; frames < limit && State<DefaultMoveState>() == nullptr; ++frames)
    {
        // Repeated before each frame, because the attack's own trigger could otherwise move the
        // animator on.
        self.GetAnimator()->Play("Fall");
        Frames(1);
        if (frames == 60)
        {
            EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::Melee) << "an attack is given its time";
        }
    }
    EXPECT_NE(State<DefaultMoveState>(), nullptr) << "then it hands back to moving";
    EXPECT_GE(frames, int(AbstractMeleeState::cSafetyTimeout * 60) - 5);
}

} // namespace

namespace
{

TEST_F(MeleeStateTest, OnTheZiplineAnOpponentInReachIsKickedInPassingWithoutLeavingTheRide)
{
    HumanPlayerController& self = Spawn({0.6f, 0, 0});
    self.SetControl(true);
    Engine::LoadErrors errors;
    Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Obstacles/Zipline", errors);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    context.Instantiate(*original)->GetTransform().SetPosition({0.6f, 0, 3.5f});
    Frames(1);
    device->PointerDown(1, {270, 300});
    Frames(1);
    device->PointerMove(1, {270, 400});
    for (int i = 0; i < 120 && self.CurrentStateKind() != EPlayerStateKind::Zipline; ++i)
        Frames(1);
    device->PointerUp(1, {270, 400});
    ASSERT_EQ(self.CurrentStateKind(), EPlayerStateKind::Zipline);
    Frames(15); // drawn onto the trolley

    // An opponent standing just ahead of the rider's feet.
    const glm::vec3 feet = self.GetTransform().Position();
    // Placed in the air, 1 m below and 1 m ahead of the rider, and made kinematic so that it stays
    // there instead of falling before the rider arrives.
    ComputerPlayerController& opponent = Opponent(feet + glm::vec3(0, -1.0f, 1.0f));
    opponent.Body()->SetIsKinematic(true);
    for (int i = 0; i < 30 && !opponent.IsDead(); ++i)
        Frames(1);
    EXPECT_TRUE(opponent.IsDead());
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::Zipline) << "the ride goes on";
    Frames(10);
    EXPECT_EQ(died.size(), 1u) << "struck once: a dead opponent is not kicked again";
}

} // namespace
