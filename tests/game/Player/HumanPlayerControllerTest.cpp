/*
 * Drives a template-built player through scripted touches, hits, deaths and revives, and checks
 * state, physics, animator and feedback after a set number of frames. Control follows one path:
 * warm-up until control is granted, then the move state, and from there either no state when
 * control is withdrawn or the dead state after a fatal hit. A revive leads to idle until control
 * returns. Fatal hits need a started level, so the tests that shoot to kill start it first. Two
 * plain tests at the end of their groups need no player: one covers a missing settings asset, the
 * other the shipped animator's parameters.
 */
#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Player/HumanPlayerInstaller.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Player/PlayerTrack.h"
#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Player/States/IdleState.h"
#include "game/Player/States/WarmUpState.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/animation/Animator.h"
#include "engine/container/ContainerError.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RigSkin.h"

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

namespace
{

using DefaultNamespace::DeadState;
using DefaultNamespace::DefaultMoveState;
using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::HumanPlayerController;
using DefaultNamespace::IdleState;
using DefaultNamespace::WarmUpState;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
using PlayerTests::HumanPlayerFixture;

class HumanPlayerControllerTest : public HumanPlayerFixture
{
protected:
    // The container belonging to the player's own object, where its named parts are bound. It
    // dereferences the fixture's player, so a test must spawn one first.
    Engine::Container& PlayerContext() { return context.InjectingContextFor(player->Owner()); }
    // Looked up afresh through the character visual on each call, so no test keeps a ragdoll
    // pointer across a player's destruction. The visual component must exist, as it is
    // dereferenced unchecked.
    Engine::Ragdoll* Ragdoll() const
    {
        return player->Owner().GetComponent<Engine::CharacterVisual>()->GetRagdoll();
    }
    // Runs with the stick pushed fully up (world +z).
    void RunForward(int frames) { Drag({0, 100}, frames); }
};

TEST_F(HumanPlayerControllerTest, TheTemplateWiresItsContextAndWarmsUpFacingTheCamera)
{
    HumanPlayerController& self = Spawn();
    // No control has been granted yet, so the player must still be in the state the template
    // starts it in.
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::WarmUp);
    ASSERT_NE(self.GetAnimator(), nullptr);
    EXPECT_TRUE(self.GetAnimator()->GetBool("warm_up"));
    Engine::Container& own = PlayerContext();
    auto visuals = own.Resolve<Engine::Ref<Engine::GameObject>>("visuals");
    ASSERT_TRUE(visuals.IsValid());
    // The model is turned toward −z while the body itself keeps facing +z. The turn sits on the
    // visuals node alone, so physics and steering are not affected by it.
    EXPECT_NEAR(glm::distance(visuals->GetTransform().Forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
    // Each limb is bound under its own key, and the node found must carry the name paired with
    // that key. A renamed rig node therefore fails here with the limb's key in the message.
    for (const auto& [limb, node] : DefaultNamespace::HumanPlayerInstaller::cLimbs)
    {
        auto found = own.Resolve<Engine::Ref<Engine::GameObject>>(limb);
        ASSERT_TRUE(found.IsValid()) << limb;
        EXPECT_EQ(found->Name(), node);
    }
    auto collider = own.Resolve<Engine::Ref<Engine::Rigidbody>>("Dead Player Collider");
    ASSERT_TRUE(collider.IsValid());
    // Parented to the level's runtime root and not to the player, so its transform does not
    // inherit the player's and it has to be moved along separately.
    EXPECT_EQ(collider->Owner().GetTransform().Parent(), &level->RuntimeGeneratedRootTransform())
        << "it leaves with the level";
    // The cast yields the interface part of this very controller, so equal pointers prove that the
    // binding leads to this player and not to another implementation.
    EXPECT_EQ(own.Resolve<Engine::Ref<DefaultNamespace::IPlayerCheer>>().Get(),
              static_cast<DefaultNamespace::IPlayerCheer*>(&self));
    EXPECT_EQ(self.meleeOverlapSphereControllers.size(), 2u);
    EXPECT_TRUE(self.dropOverlapSphereController.IsValid());
    EXPECT_TRUE(self.AimTarget() != nullptr);
}

TEST_F(HumanPlayerControllerTest, TheGroundTestAtAnEdgeOnASlopeAndInTheAir)
{
    HumanPlayerController& self = Spawn();
    auto* body = self.Body();
    ASSERT_NE(body, nullptr);
    body->SetIsKinematic(true); // held where each case puts it
    struct Case
    {
        const char* name;
        glm::vec3 at;
        bool grounded;
        bool hits;
    };
    // The slope's top face passes through its box's centre raised by half
    // the height along the tilted normal; it rises toward −z.
    const float tilt = glm::radians(20.0f);
    // With the box centre at y −1 and half height 1, the top face passes through y = −1 + cos 20°
    // ≈ −0.06 at z = sin 20° ≈ 0.34. Going back to z = −2 covers 2.34 m and climbs tan 20° ≈ 0.364
    // per metre, about 0.85 m, so the feet belong at y ≈ 0.79.
    const float slopeY = -1.0f + std::cos(tilt) + (std::sin(tilt) + 2.0f) * std::tan(tilt); // at z = −2
    // The two expected flags differ on purpose. At 0.3 m above a surface the probe still reports
    // hits, yet the player does not count as grounded; only past the edge are there no hits at
    // all. Code that treats any hit as ground would fail both raised cases.
    for (const Case& c : {
             Case{"on the flat", {0, 0, 0}, true, true},
             Case{"toes over the edge", {0, 0, 10.05f}, true, true},
             Case{"past the edge", {0, 0, 10.5f}, false, false},
             Case{"hovering above the reach of the soles", {0, 0.3f, 0}, false, true},
             Case{"on the slope", {20, slopeY, -2}, true, true},
             Case{"a step above the slope", {20, slopeY + 0.3f, -2}, false, true},
         })
    {
        // Transform and body are both moved, so neither keeps the previous case's place when the
        // frame steps.
        self.GetTransform().SetPosition(c.at);
        body->SetPosition(c.at);
        Frames(1); // also clears the frame's cached answer
        // Declared anew for each case, so hits from an earlier case cannot make a later one look
        // supported.
        HumanPlayerController::Hits hits;
        EXPECT_EQ(self.IsGrounded(hits), c.grounded) << c.name;
        EXPECT_EQ(!hits.empty(), c.hits) << c.name;
    }
}

TEST_F(HumanPlayerControllerTest, ScriptedTouchesRunThePlayerAndDriveTheLocomotionSpeed)
{
    HumanPlayerController& self = Spawn();
    self.SetControl(true);
    ASSERT_NE(State<DefaultMoveState>(), nullptr);
    EXPECT_FALSE(self.GetAnimator()->GetBool("warm_up"));
    // At 60 frames a second this is about 0.67 s of running, enough to get past the 0.5 s of total
    // running time and the 2 m of distance expected below.
    RunForward(40);
    const glm::vec3 velocity = self.Body()->Velocity();
    EXPECT_GT(velocity.z, 5.0f) << "the stick's top speed is 5.5 m/s";
    EXPECT_NEAR(velocity.x, 0.0f, 0.2f);
    EXPECT_GT(self.GetTransform().Position().z, 2.0f);
    // The animator gets horizontal speed as a share of the stick's top speed: 5.5 m/s gives 1.
    // Vertical velocity is left out, so a fall or a hop does not speed up the leg cycle.
    EXPECT_NEAR(self.GetAnimator()->GetFloat("speed"), glm::length(glm::vec2(velocity.x, velocity.z)) / 5.5f,
                0.1f);
    EXPECT_GT(self.RunningTotalTime(), 0.5f);
    auto visuals = PlayerContext().Resolve<Engine::Ref<Engine::GameObject>>("visuals");
    const glm::quat turn = visuals->GetTransform().LocalRotation();
    // A quaternion and its negative describe the same rotation, so an identity turn may show w as
    // 1 or −1; hence the absolute value.
    EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-3f) << "the model turned back to the body's facing";
    auto sweeper = PlayerContext().Resolve<Engine::Ref<Engine::Rigidbody>>("Dead Player Collider");
    EXPECT_LT(glm::distance(sweeper->Position(), self.GetTransform().Position()), 0.2f)
        << "the debris sweeper follows the player";

    // No frame is stepped after this call, so the checks below require the state, the velocity and
    // the animator speed to be cleared at once and not on the next update.
    self.SetControl(false);
    EXPECT_EQ(self.CurrentStateKind(), EPlayerStateKind::None);
    EXPECT_EQ(self.Body()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(self.GetAnimator()->GetFloat("speed"), 0.0f);
}

TEST_F(HumanPlayerControllerTest, FlatOutTheRunPicksUpExtraSpeedAndALiftedFingerDropsIt)
{
    // Starting at z −4 leaves room for the whole run: 46 frames at roughly 0.1 m each end near z
    // 0.5, well before the platform's edge at about z 10, so no hop disturbs the speed.
    HumanPlayerController& self = Spawn({0, 0, -4});
    self.SetControl(true);
    RunForward(5);
    auto* state = State<DefaultMoveState>();
    ASSERT_NE(state, nullptr);
    // Five frames are about 0.083 s, so the bonus timer has hardly begun and the speed must still
    // be near the plain 5.5 m/s.
    EXPECT_LT(state->RunningTopSpeedTime(), 0.1f);
    EXPECT_LT(self.Body()->Velocity().z, 5.7f);
    Frames(40); // the 2.5 s curve is part way up
    const float held = state->RunningTopSpeedTime();
    EXPECT_GT(held, 0.4f);
    EXPECT_GT(self.Body()->Velocity().z, 5.6f) << "faster than the stick's top speed";
    Release(1);
    EXPECT_EQ(state->RunningTopSpeedTime(), 0.0f) << "one frame without the finger resets the bonus";
    // Without the finger the velocity is never scaled, shoes or not.
    self.GetShoes = true;
    // Called directly with a made-up velocity, so the result depends only on the finger and the
    // shoes, not on physics. It must come back unchanged in all three components.
    EXPECT_EQ(state->OnPostProcessVelocity({1, 2, 3}), glm::vec3(1, 2, 3));
}

TEST_F(HumanPlayerControllerTest, EveryStartOfTheMoveStateHasItsOwnMovementAndTheOldOneGoes)
{
    HumanPlayerController& self = Spawn();
    self.SetControl(true);
    auto* first = State<DefaultMoveState>()->JoystickPlayerController();
    // A checked reference is taken beside the raw pointer because it can still be asked after the
    // object is gone, when the raw pointer may no longer be used.
    Engine::Ref<Engine::GameObject> firstObject(&first->Owner());
    EXPECT_EQ(first->Owner().GetTransform().Parent(), &self.GetTransform()) << "its forward is the player's";
    ASSERT_TRUE(self.TryStartMoveState());
    auto* second = State<DefaultMoveState>()->JoystickPlayerController();
    // The old movement is destroyed only at the end of the frame, so both objects exist here and
    // cannot share an address. After the next frame a reused address would make this comparison
    // worthless.
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->HasControl());
    Frames(1);
    EXPECT_FALSE(firstObject.IsValid()) << "destroyed at the end of the frame";
}

TEST_F(HumanPlayerControllerTest, RunningOffAnEdgeHopsOnceAndTheLandingIsSeen)
{
    HumanPlayerController& self = Spawn({0, 0, 6});
    EXPECT_EQ(feedback->Count(FeedbackTypes::EndJump), 1) << "the first frame on the ground lands once";
    EXPECT_EQ(feedback->Count(FeedbackTypes::StartJump), 0);
    self.SetControl(true);
    // The touch is scripted by hand instead of through RunForward because the loop below has to
    // look at the animator and the velocity after every single frame.
    device->PointerDown(1, {270, 300});
    Frames(1);
    device->PointerMove(1, {270, 400});
    bool sawAirborne = false;
    // Starts far below any real vertical speed, so the first airborne frame replaces it. If the
    // jump flag never shows, the value stays at −100 and the peak check fails too.
    float peak = -100.0f;
    for (int i = 0; i < 150 && self.GetTransform().Position().z < 16.0f; ++i)
    {
        Frames(1);
        if (self.GetAnimator()->GetBool("jump"))
        {
            sawAirborne = true;
            peak = std::max(peak, self.Body()->Velocity().y);
        }
    }
    // Gives the fall time to end on the lower platform. The finger is still down, so the player
    // goes on running there, and a second hop would show up in the counts below.
    Frames(60);
    EXPECT_TRUE(sawAirborne);
    EXPECT_GT(peak, 2.0f) << "an upward hop off the edge";
    EXPECT_EQ(feedback->Count(FeedbackTypes::StartJump), 1) << "exactly one hop";
    EXPECT_EQ(feedback->Count(FeedbackTypes::EndJump), 2) << "and one landing";
    EXPECT_FALSE(self.GetAnimator()->GetBool("jump"));
    EXPECT_NEAR(self.GetTransform().Position().y, -2.0f, 0.1f) << "on the lower platform";
    EXPECT_TRUE(self.IsGrounded());
}

TEST_F(HumanPlayerControllerTest, DeathRagdollsTintsStopsControlAndFailsTheLevel)
{
    HumanPlayerController& self = Spawn();
    // A shot at an inactive level is ignored, so without this the hit below would not kill.
    level->StartLevel();
    self.SetControl(true);
    RunForward(10);
    auto* movement = State<DefaultMoveState>()->JoystickPlayerController();
    Engine::Ref<Engine::GameObject> movementObject(&movement->Owner());

    self.OnHit(self.GetTransform().Position() + glm::vec3(0, 1.2f, 0), {0, 0, 1}, 1.0f);
    EXPECT_TRUE(self.IsDead());
    EXPECT_NE(State<DeadState>(), nullptr);
    EXPECT_TRUE(Ragdoll()->IsSimulated());
    EXPECT_FALSE(self.GetAnimator()->IsEnabled());
    EXPECT_TRUE(level->IsFinishing()) << "the failure is reported";
    EXPECT_EQ(feedback->Count(FeedbackTypes::PlayerDie), 1);
    EXPECT_FALSE(self.TryStartMoveState()) << "a dead player refuses every start";
    // Long enough for the movement object to be destroyed and for the tint to reach its final
    // colour, which is compared to within 0.01 below.
    Frames(30);
    EXPECT_FALSE(movementObject.IsValid()) << "the stick no longer reaches the body";
    ASSERT_NE(self.SkinnedMesh(), nullptr);
    EXPECT_NE(self.SkinnedMesh()->SharedMaterial(), self.SharedMaterial()) << "a copy is tinted";
    const Engine::Color tint = self.SkinnedMesh()->SharedMaterial()->GetColor();
    EXPECT_NEAR(tint.r, settings->enemyDeadColor.r, 0.01f);
    EXPECT_NEAR(tint.b, settings->enemyDeadColor.b, 0.01f);

    self.Die();
    EXPECT_EQ(feedback->Count(FeedbackTypes::PlayerDie), 1) << "dying twice does nothing";
}

TEST_F(HumanPlayerControllerTest, ShotsWhileTheLevelIsInactiveOrAgainstTheShield)
{
    HumanPlayerController& self = Spawn();
    // The level has not been started yet, which to the player is the same as one that has ended:
    // inactive.
    self.OnHit(self.GetTransform().Position(), {0, 0, 1}, 1.0f);
    EXPECT_FALSE(self.IsDead()) << "a shot after the level ended starts no second ending";

    level->StartLevel();
    int absorbed = 0;
    Engine::ScopedConnection connection = self.hitShield.Subscribe([&] { ++absorbed; });
    // The shield is used up by the hit that it absorbs, so the next identical shot must kill and
    // must not raise the event again. That is why the count stays at 1.
    self.SetHasShield(true);
    self.OnHit(self.GetTransform().Position(), {0, 0, 1}, 1.0f);
    EXPECT_FALSE(self.IsDead());
    EXPECT_EQ(absorbed, 1);
    EXPECT_FALSE(self.HasShield());
    self.OnHit(self.GetTransform().Position(), {0, 0, 1}, 1.0f);
    EXPECT_TRUE(self.IsDead()) << "the shield takes exactly one shot";
    EXPECT_EQ(absorbed, 1);
}

TEST_F(HumanPlayerControllerTest, ReviveRestoresTheBodyAtThePlaceAndIdlesUntilControl)
{
    HumanPlayerController& self = Spawn();
    level->StartLevel();
    self.SetControl(true);
    self.Die();
    // Lets the ragdoll drop and the tint finish, so the revive has a moved body and a changed
    // material to restore. The checks right after it run without a frame in between: the revive
    // must restore all of it in the call itself.
    Frames(30);
    const glm::vec3 place{0, 0, 5};
    self.Revive(place);
    EXPECT_FALSE(self.IsDead());
    EXPECT_NE(State<IdleState>(), nullptr);
    EXPECT_FALSE(Ragdoll()->IsSimulated());
    EXPECT_TRUE(self.GetAnimator()->IsEnabled());
    EXPECT_EQ(self.SkinnedMesh()->SharedMaterial(), self.SharedMaterial()) << "the authored material is back";
    EXPECT_TRUE(self.GetAnimator()->GetBool("revive"));
    EXPECT_NEAR(glm::distance(self.GetTransform().Position(), place), 0.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(glm::distance(self.GetTransform().Position(), place), 0.0f, 0.1f)
        << "it stands where it revived";
    EXPECT_TRUE(self.IsGrounded());

    // The death reported a failure and set the level finishing, so it is made active again before
    // the player gets control back.
    level->SetActivated(true);
    self.SetControl(true);
    RunForward(30);
    EXPECT_GT(self.GetTransform().Position().z, place.z + 1.0f) << "it runs again";
}

TEST_F(HumanPlayerControllerTest, ARevivePlaceIsTheTracksNewestOrElseTheLastGroundedOne)
{
    HumanPlayerController& self = Spawn({0, 0, 8});
    level->StartLevel();
    self.SetControl(true);
    RunForward(90); // off the edge, onto the lower platform, still running: one frame is 0.09 m
    ASSERT_LT(self.GetTransform().Position().y, -1.5f);
    const glm::vec3 landed = self.GetTransform().Position();
    self.Die();
    // The tolerance is about two frames of running at 0.09 m, since the last grounded place may
    // trail the actual position slightly.
    EXPECT_NEAR(glm::distance(self.GetAndPopRevivePosition(), landed), 0.0f, 0.2f)
        << "no track: where it last stood";

    auto track = std::make_shared<DefaultNamespace::PlayerTrack>();
    // Bound before the second player is instantiated, so that one finds a track while the first
    // was built without any.
    context.BindInstance(track); // the level keeps the track
    Engine::LoadErrors errors;
    Engine::GameObject* second = context.Instantiate(*resources->Template("Templates/Player", errors));
    second->GetTransform().SetPosition({0, 0, 0});
    // The new player needs to have stood on the ground once; that place, near the origin, is the
    // fallback once both samples have been popped.
    Frames(2);
    auto& tracked = *second->GetComponent<HumanPlayerController>();
    track->Push({0, 0, 1});
    track->Push({0, 0, 2});
    EXPECT_EQ(tracked.GetAndPopRevivePosition(), glm::vec3(0, 0, 2)) << "the newest sample first";
    EXPECT_EQ(tracked.GetAndPopRevivePosition(), glm::vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(tracked.GetAndPopRevivePosition(), glm::vec3(0)), 0.0f, 0.05f)
        << "an emptied track falls back to the last grounded place";
}

TEST_F(HumanPlayerControllerTest, SkinsFollowTheSelectedCharacterAndAnUnknownOneShowsTheFirst)
{
    HumanPlayerController& self = Spawn();
    auto* visual = self.Owner().GetComponent<Engine::CharacterVisual>();
    // Skins 1 and 2 must exist for the cases below. Index 7 is tried right after 1, so ending on
    // skin 0 is a visible change and not merely the skin left from before.
    ASSERT_GE(visual->SkinCount(), 3);
    for (const auto& [selected, shown] :
         {std::pair{2, 2}, std::pair{1, 1}, std::pair{7, 0}, std::pair{-1, 0}})
    {
        self.ChangeSkin(selected);
        EXPECT_EQ(visual->ActiveSkin(), shown) << selected;
    }
}

TEST_F(HumanPlayerControllerTest, EndSequenceAnimationsSetTheirTriggers)
{
    HumanPlayerController& self = Spawn();
    Engine::Animator& animator = *self.GetAnimator();
    // Successive calls alternate between two triggers, starting with pet0. No frame is stepped in
    // this test, so each trigger is read before the animator updates.
    self.PlayAlternatingQuickPunchAnimation();
    EXPECT_TRUE(animator.GetBool("pet0"));
    self.PlayAlternatingQuickPunchAnimation();
    EXPECT_TRUE(animator.GetBool("pet1"));
    self.PlayPunchAnimation();
    EXPECT_TRUE(animator.GetBool("simplePunch"));
    static_cast<DefaultNamespace::IPlayerCheer&>(self).PlayCheerAnimation();
    EXPECT_TRUE(animator.GetBool("cheer"));
    // Which of the three cheers is set is left open: the check accepts any one of them, so it
    // holds however the choice falls.
    for (int i = 0; i < 20; ++i)
        self.PlayCheerAfterChestAnimation();
    EXPECT_TRUE(animator.GetBool("cheer2") || animator.GetBool("cheer3") || animator.GetBool("cheer4"));
}

TEST(PlayerMoveStateInstallerTest, MissingMovementSettingsAreAnErrorNamingTheAsset)
{
    Engine::World world;
    const auto root =
        std::filesystem::path(::testing::TempDir()) / ("no_movement_settings_" + std::to_string(::getpid()));
    // The directory is left empty, so the settings asset cannot be found there. The process id in
    // its name keeps test processes running side by side apart.
    std::filesystem::create_directories(root);
    Engine::Container context{world, "Player"};
    context.BindInstance(std::make_shared<Engine::Resources>(world, root.string()));
    try
    {
        DefaultNamespace::AbstractPlayerMoveStateInstaller<DefaultMoveState>::InstallMovementSettings(
            context);
        ADD_FAILURE() << "no error";
    }
    catch (const Engine::ContainerError& error)
    {
        // The message has to name the asset, so whoever reads the error knows which one to supply.
        // An exception of another type is not caught here and fails the test as well.
        EXPECT_NE(std::string(error.what()).find("Joystick Player Settings Installer"), std::string::npos)
            << error.what();
    }
}

} // namespace

namespace
{

// The shipped animator must carry every parameter the player's code sets,
// with its type: a missing one would stop the checked build at the first set.
TEST(PlayerAnimatorContentTest, TheShippedAnimatorHasEveryParameterThePlayerSets)
{
    std::ifstream file(VL_SOURCE_DIR "/assets/Animation/Player/Player.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json controller = nlohmann::json::parse(file);
    // The type code paired with each required parameter is used as an index here: 0 is float, 1 is
    // bool, 2 is trigger. The order of this array and those codes must change together.
    const char* const types[] = {"float", "bool", "trigger"};
    for (const auto& [name, type] : DefaultNamespace::HumanPlayerController::RequiredAnimatorParameters())
    {
        bool found = false;
        for (const auto& parameter : controller.at("parameters"))
            if (parameter.at("name") == name)
            {
                // The search does not stop at the first match, so if a name is listed twice, the
                // type of each entry is checked.
                found = true;
                EXPECT_EQ(parameter.at("type"), types[type]) << name;
            }
        EXPECT_TRUE(found) << name;
    }
}

} // namespace

// Hostile inputs from a broken tuning file or a shot computed from a
// degenerate hit: nothing non-finite may reach the body or the transform.
TEST_F(HumanPlayerControllerTest, NonFiniteHitsAndRevivePlacesNeverReachTheBody)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        glm::vec3 point;
        float power;
    } hits[] = {
        {"NaN power", {0, 1.2f, 0}, nan},
        {"infinite power", {0, 1.2f, 0}, inf},
        {"NaN hit point", {nan, nan, nan}, 1.0f},
    };
    for (const auto& hit : hits)
    {
        // Every case gets a new player, and the end of the loop destroys it and deactivates the
        // level, so no bad value or dead state carries over into the next case.
        SCOPED_TRACE(hit.name);
        HumanPlayerController& self = Spawn();
        level->StartLevel();
        self.OnHit(hit.point, {0, 0, 1}, hit.power);
        EXPECT_TRUE(self.IsDead());
        Frames(10);
        const glm::vec3 at = self.GetTransform().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        // The limbs are checked as well as the root, because the impulse of a hit acts on ragdoll
        // bodies and a NaN could sit in one limb while the root still looks fine.
        for (const Engine::Transform* limb : self.Owner().GetTransform().Children())
        {
            const glm::vec3 p = limb->Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }

        self.Revive({nan, 0, inf});
        Frames(5);
        const glm::vec3 revived = self.GetTransform().Position();
        EXPECT_TRUE(std::isfinite(revived.x) && std::isfinite(revived.y) && std::isfinite(revived.z))
            << "a non-finite revive place falls back to a known one";
        EXPECT_FALSE(self.IsDead());
        world.Destroy(self.Owner());
        Frames(1);
        level->SetActivated(false);
    }
}

TEST_F(HumanPlayerControllerTest, ANonFiniteTrackSampleIsNeverARevivePlace)
{
    DefaultNamespace::PlayerTrack track;
    track.Push({0, 0, 1});
    track.Push({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    track.Push({0, std::numeric_limits<float>::infinity(), 0});
    // Both bad samples are refused when pushed, one for its x and one for its y, so they never
    // take a place in the track and the good sample stays the newest.
    EXPECT_EQ(track.Count(), 1u);
    EXPECT_EQ(track.GetRespawnPosition({}, 0.0f, 0.0f), glm::vec3(0, 0, 1));
}

// Whoever reacts to the death may tear the player down on the spot; the
// death, the revive and the teardown must finish without touching a
// destroyed object.
TEST_F(HumanPlayerControllerTest, ThePlayerDestroyedAroundItsDeathAndAReviveMidTint)
{
    HumanPlayerController& self = Spawn();
    level->StartLevel();
    self.Die();
    Frames(2); // mid-tint
    self.Revive({0, 0, 3});
    EXPECT_EQ(self.SkinnedMesh()->SharedMaterial(), self.SharedMaterial());
    // Far longer than the tint needs to run out, so a tween that had survived the revive would
    // have recoloured the mesh by now.
    Frames(60);
    EXPECT_EQ(self.SkinnedMesh()->SharedMaterial(), self.SharedMaterial())
        << "a tint killed by the revive does not come back";
    level->SetActivated(true);
    self.Die();
    // Taken before the destruction, since self dangles afterwards and this reference is the only
    // thing that may still be asked.
    Engine::Ref<Engine::GameObject> owner(&self.Owner());
    world.Destroy(self.Owner()); // while a ragdoll, tint still running
    // Runs on past the tint's length with its target gone: a tween or callback still holding the
    // player would touch a destroyed object during these frames.
    Frames(60);
    EXPECT_FALSE(owner.IsValid());
}
