/*
 * Places opponents and a player in a small level and checks the opponent's life: wiring, idle,
 * patrol and crouch, sight, death with its gems and extras, chains of falling bodies and the
 * reward for avoided shots. Deaths, announced extras and gems are gathered by the fixture, and the
 * tests compare them in the order they happened. Many outcomes depend on earlier calls, above all
 * on whether an opponent has already seen the player, so the order of steps inside a test matters.
 * A separate test without the fixture runs the asset validator on a broken template and on the
 * shipped ones.
 */
#include "tests/game/Opponents/OpponentFixture.h"

#include "game/Opponents/ExtraAnnouncer.h"

#include "game/Opponents/States/ComputerDieState.h"
#include "game/Opponents/States/ComputerIdleState.h"
#include "game/Opponents/States/ComputerWalkState.h"
#include "game/Player/PlayerTrack.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/content/AssetValidator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/spline/SplineFollower.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using DefaultNamespace::ComputerIdleState;
using DefaultNamespace::ComputerWalkState;
using OpponentTests::OpponentFixture;

class ComputerPlayerControllerTest : public OpponentFixture
{
protected:
    // Effects under the level's runtime root whose name begins with `name`:
    // a blow picks one of its impact variants ("Melee Impact", "Melee Impact
    // Heavy") at random, so the count cannot depend on the pick.
    int Effects(const std::string& name)
    {
        int count = 0;
        // rfind with a start of 0 matches only at the beginning of the name, so it is a prefix
        // test. Effects already marked for destruction are left out, although they are still
        // children of the root.
        for (Engine::Transform* child : level->RuntimeGeneratedRootTransform().Children())
            count += child->Owner().Name().rfind(name, 0) == 0 && !child->Owner().IsDestroyPending() ? 1 : 0;
        return count;
    }
    // A wall on "Default", a layer the sight ray stops at.
    void Wall(const glm::vec3& centre, const glm::vec3& size)
    {
        Engine::GameObject& wall = world.CreateObject("Wall");
        wall.GetTransform().SetPosition(centre);
        wall.AddComponent<Engine::BoxCollider>()->SetSize(size);
    }
};

TEST_F(ComputerPlayerControllerTest, TheGuardTemplateWiresItsContextGunEyeAndLook)
{
    Player();
    ComputerPlayerController& self = Opponent();
    ASSERT_NE(self.StateMachine(), nullptr);
    EXPECT_EQ(self.StateMachine()->CurrentState(), nullptr) << "no behaviour before the level gives control";
    ASSERT_NE(self.Weapon(), nullptr);
    EXPECT_EQ(self.Weapon()->Owner().Layer(), Layer("Computer Player")) << "the gun takes the hand's layer";
    ASSERT_NE(self.EyePosition(), nullptr);
    EXPECT_EQ(self.EyePosition()->Name(), "Eye");
    EXPECT_NEAR(Eye(self).y, 1.6f, 0.15f);
    EXPECT_NE(self.CurrencySpawnPosition(), nullptr);
    EXPECT_NE(self.DropPoint(), nullptr);
    auto* visual = self.Owner().GetComponent<Engine::CharacterVisual>();
    EXPECT_EQ(visual->ActiveRigSkin()->Owner().Name(), "Skin Guard") << "not the player's look";
    EXPECT_FALSE(self.BodyParts().empty());

    // Giving control is what starts the behaviour: the machine has no state before it, enters idle
    // or walk depending on the path, and has no state again once control is taken away.
    self.SetControl(true);
    EXPECT_TRUE(self.StateMachine()->IsIn<ComputerIdleState>()) << "no path: it stands guard";
    self.SetControl(false);
    EXPECT_EQ(self.StateMachine()->CurrentState(), nullptr);
}

TEST_F(ComputerPlayerControllerTest, APatrollerWalksItsPathAndACrouchedGuardCrouchesWhileThePlayerIsFar)
{
    Player({0, 0, 9});
    ComputerPlayerController& patroller = Opponent({-3, 0, -4}, 0.0f, "Patroller");
    ASSERT_NE(patroller.SplinePath(), nullptr);
    patroller.SetControl(true);
    EXPECT_TRUE(patroller.StateMachine()->IsIn<ComputerWalkState>());

    settings->computerSightDistance = 3.0f; // the player at 9 m is out of reach
    // Turned by 180 degrees it looks away from the player, who is about 13 m off.
    ComputerPlayerController& crouched = Opponent({3, 0, -4}, 180.0f, "Crouched");
    EXPECT_TRUE(crouched.CrouchWhenPlayerOutOfReach());
    crouched.SetControl(true);
    // Measured before any frame has run, while the capsule is still at full height, so it can
    // serve as the reference for both checks below.
    const float standing = crouched.GetColliderController()->Owner().GetTransform().LocalScale().y;
    Frames(60);
    EXPECT_TRUE(crouched.GetAnimator()->GetBool("crouch"));
    EXPECT_NEAR(crouched.GetColliderController()->Owner().GetTransform().LocalScale().y,
                standing * settings->crouchColliderHeightMultiplier, 1e-4f)
        << "the capsule shrinks once the crouch plays";
    // Settings are read while the game runs, so raising the distance acts on an opponent that
    // already exists. The player is now within reach, and that is enough to make the guard stand
    // up although its back is turned.
    settings->computerSightDistance = 20.0f;
    Frames(2);
    EXPECT_FALSE(crouched.GetAnimator()->GetBool("crouch"));
    EXPECT_NEAR(crouched.GetColliderController()->Owner().GetTransform().LocalScale().y, standing, 1e-4f);
}

TEST_F(ComputerPlayerControllerTest, SightReachesAsFarAsTheSightDistanceInsideTheConeAndStopsAtWalls)
{
    Player();
    ComputerPlayerController& self = Opponent({0, 0, -1});
    self.GetAnimator()->SetEnabled(false); // the eye stays where it is measured
    const glm::vec3 eye = Eye(self);
    // Where the player's feet go for its aim target to lie `distance` from
    // the eye, `degrees` off the opponent's facing (+z).
    const auto At = [&](float distance, float degrees)
    {
        // Angles are measured from +z towards +x. At(5, 0) is 5 m straight ahead of the eye, and
        // At(3, 180) is 3 m behind it. The height stays 0 because these are positions for the
        // feet.
        const float r = glm::radians(degrees);
        return glm::vec3(eye.x + distance * std::sin(r), 0.0f, eye.z + distance * std::cos(r));
    };
    struct Case
    {
        const char* what;
        glm::vec3 at;
        bool seen;   // the form without an angle limit
        bool inCone; // the form limited to the cone
        float angle;
    };
    const float cone = settings->computerConeAngle;
    // Each angle case sits two degrees to one side of the cone's edge, clear of rounding. The two
    // distance cases show that the limit is exclusive: a player at exactly the sight distance is
    // not seen, one a centimetre closer is.
    for (const Case& c : {
             Case{"straight ahead", At(5, 0), true, true, 0},
             Case{"just inside the cone", At(5, cone - 2), true, true, cone - 2},
             Case{"just outside the cone", At(5, cone + 2), true, false, cone + 2},
             Case{"behind", At(3, 180), true, false, 180},
             Case{"exactly at the sight distance", At(cSightDistance, 0), false, false, 0},
             Case{"a centimetre closer", At(cSightDistance - 0.01f, 0), true, true, 0},
         })
    {
        SCOPED_TRACE(c.what);
        MovePlayer(c.at);
        // Guards the measurement: if the player were pushed or dropped while being moved, the
        // expected angles would no longer fit.
        ASSERT_NEAR(glm::distance(player->GetTransform().Position(), c.at), 0.0f, 1e-3f);
        ComputerPlayerController::Hit hit;
        // Starts at -1, which is no possible result, so a call that failed to write the angle
        // would be noticed even where 0 is expected.
        float angle = -1;
        EXPECT_EQ(self.IsHumanPlayerInSight(hit, &angle), c.seen);
        EXPECT_NEAR(angle, c.angle, 0.5f) << "written whether seen or not";
        // The hit is filled in only on success, so a caller can tell from the collider whether the
        // player was seen.
        EXPECT_EQ(hit.collider != nullptr, c.seen);
        EXPECT_EQ(self.IsHumanPlayerInSight(hit, cone), c.inCone);
    }

    MovePlayer(At(5, 0));
    // Halfway between the eye and the player at 5 m, and centred on the eye's height, so the ray
    // cannot pass beside or over it.
    Wall(eye + glm::vec3(0, 0, 2.5f), {2, 3, 0.2f});
    Frames(1);
    ComputerPlayerController::Hit hit;
    float angle = -1;
    EXPECT_FALSE(self.IsHumanPlayerInSight(hit, &angle)) << "a wall in between";
    EXPECT_NEAR(angle, 0, 0.5f);
    EXPECT_TRUE(self.IsPointInViewArea(player->GetTransform().Position())) << "the view area ignores walls";
    // The view area still has a direction even though it ignores walls: a point 3 m behind the eye
    // is outside it.
    EXPECT_FALSE(self.IsPointInViewArea(eye - glm::vec3(0, 0, 3)));
}

TEST_F(ComputerPlayerControllerTest, APlayerFarAboveTheEyeIsSeenOnlyWhereTheLevelRayMeetsHim)
{
    Player();
    ComputerPlayerController& self = Opponent();
    const glm::vec3 eye = Eye(self);
    // A ledge 3 m up, 5 m ahead: the ray rises 0.2 m at most and passes
    // under it.
    Ground({eye.x, 2.5f, eye.z + 5}, {2, 1, 2});
    // Just above the ledge's top at 3 m. The player is well within range and straight ahead, so
    // only his height can keep him from being seen.
    MovePlayer({eye.x, 3.05f, eye.z + 5});
    ComputerPlayerController::Hit hit;
    float angle = 0;
    EXPECT_FALSE(self.IsHumanPlayerInSight(hit, &angle));
    EXPECT_TRUE(self.BeQuiet());
    // Level with the eye he is seen, and the opponent is no longer quiet.
    MovePlayer({eye.x, 0, eye.z + 5});
    // A successful check has a lasting effect: from here on BeQuiet is false, which changes the
    // extra this opponent's death earns. The failed check above left it quiet.
    EXPECT_TRUE(self.IsHumanPlayerInSight(hit, settings->computerConeAngle));
    EXPECT_FALSE(self.BeQuiet());
}

TEST_F(ComputerPlayerControllerTest, AStruckOpponentDiesOnceDropsItsGemsAndTellsTheLevel)
{
    Player();
    ComputerPlayerController& quiet = Opponent({-2, 0, -3});
    ComputerPlayerController& alert = Opponent({2, 0, -3});
    quiet.SetControl(true);
    alert.SetControl(true);
    ComputerPlayerController::Hit hit;
    // Called for its effect as much as for its answer, as it ends the opponent's quiet. The limit
    // of 180 degrees admits any direction, so the way the opponent faces does not matter.
    ASSERT_TRUE(alert.IsHumanPlayerInSight(hit, 180.0f)) << "this one has seen the player";
    // The chain count also sets how many gems the death drops, so this one should give three.
    quiet.SetDeathInChain(3);

    const glm::vec3 at = quiet.GetTransform().Position() + glm::vec3(0, 1.2f, 0);
    quiet.OnHit(at, {0, 0, 1}, 1.0f);
    EXPECT_TRUE(quiet.IsDead());
    EXPECT_EQ(quiet.StateMachine()->CurrentState(), nullptr) << "the die state stops the machine";
    EXPECT_FALSE(quiet.GetAnimator()->IsEnabled()) << "a ragdoll";
    ASSERT_EQ(died, std::vector<ComputerPlayerController*>{&quiet});
    EXPECT_EQ(died[0]->DeathInChain(), 3) << "what the level counts its points by";
    EXPECT_EQ(announced, std::vector<ExtraType>{ExtraType::quietkill});
    // The first gem of each drop comes at once: the extra's by the player,
    // then the death's at the spawn node.
    const std::vector<OpponentTests::Gems::GemController*> first = LiveGems();
    // Taken in the same frame as the blow, before the rest of each drop has appeared. Two live
    // gems therefore mean two drops have begun, and their order tells which is which.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(glm::distance(first[0]->GetTransform().Position(),
                              player->GetTransform().Position() + ComputerPlayerController::cExtraGemOffset),
                0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(first[1]->GetTransform().Position(),
                              quiet.CurrencySpawnPosition()->GetTransform().Position()),
                0.0f, 0.05f);
    EXPECT_EQ(quiet.Owner().Layer(), Layer("Dead Player Fase 1"));
    EXPECT_EQ(Effects("Melee Impact"), 1) << "the blow's sparks, under the level's runtime root";

    quiet.OnHit(at, {0, 0, 1}, 1.0f);
    EXPECT_EQ(died.size(), 1u) << "a second blow kills no one twice";
    // The quiet kill's extra pays two and the death itself three. The second blow above added
    // nothing.
    EXPECT_EQ(GemsMade(), 2 + 3) << "the extra's two and DeathInChain";

    // This opponent has seen the player, so its death is no quiet kill and pays only the single
    // gem of an ordinary death.
    alert.OnHit(alert.GetTransform().Position() + glm::vec3(0, 1.2f, 0), {0, 0, 1}, 1.0f);
    EXPECT_EQ(announced.back(), ExtraType::normal) << "announced even without an extra";
    EXPECT_EQ(GemsMade(), 2 + 3 + 1) << "no extra, one gem";

    // The test runs no frames of its own after the blows, so the second that has to pass here goes
    // by inside the GemsMade calls above. Moving this check ahead of them would find the first
    // layer still set.
    EXPECT_EQ(quiet.Owner().Layer(), Layer("Dead Player Fase 2")) << "a second later";
    EXPECT_EQ(alert.Owner().Layer(), Layer("Dead Player Fase 2"));
    // Giving control normally starts a behaviour, so this shows that a dead opponent refuses it.
    alert.SetControl(true);
    EXPECT_EQ(alert.StateMachine()->CurrentState(), nullptr) << "death is final";
}

TEST_F(ComputerPlayerControllerTest, OneBlastGivesEveryOpponentItTakesTheBombExtraThenItIsSpentForTheLevel)
{
    Player();
    ComputerPlayerController& a = Opponent({-2, 0, -3});
    ComputerPlayerController& b = Opponent({0, 0, -3});
    ComputerPlayerController& c = Opponent({2, 0, -3});
    std::vector<DefaultNamespace::ExtraReport> reports;
    // The handler captures `reports` by reference. The list is declared first, so the connection
    // is dropped before the list is destroyed.
    Engine::ScopedConnection reported = DefaultNamespace::ExtraAnnouncer::ExtraAnnounced.Subscribe(
        [&](const DefaultNamespace::ExtraReport& report) { reports.push_back(report); });
    // Both are struck with no frame in between, which is what makes them victims of one blast.
    for (ComputerPlayerController* opponent : {&a, &b})
        opponent->OnHitByBmob(opponent->GetTransform().Position(), {0, 1, 0}, 1.0f);
    EXPECT_TRUE(a.DieByBomb());
    // With what the screen shows: where each body is, the gems, and the
    // second kill of the blast counted as such.
    ASSERT_EQ(reports.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const ComputerPlayerController& body = i == 0 ? a : b;
        EXPECT_EQ(reports[i].kind, ExtraType::boomKill);
        EXPECT_EQ(reports[i].count, static_cast<int>(i) + 1);
        EXPECT_EQ(reports[i].gems, ComputerPlayerController::cExtraGems);
        // Compares x and z only, since the report's height is meant to be above the body's origin
        // and is checked on its own below.
        EXPECT_LT(
            glm::distance(glm::vec2(reports[i].worldPosition.x, reports[i].worldPosition.z),
                          glm::vec2(body.GetTransform().Position().x, body.GetTransform().Position().z)),
            0.5f);
        EXPECT_GT(reports[i].worldPosition.y, 0.5f) << "at the body, not its feet";
    }
    EXPECT_EQ(Effects("Melee Impact"), 2);
    EXPECT_EQ(announced, (std::vector<ExtraType>{ExtraType::boomKill, ExtraType::boomKill}));
    // The write is delayed on purpose to the game's rules: if the first victim had stored the
    // level at once, the second victim of the same blast would already find the extra spent.
    EXPECT_EQ(preferences->GetInt(ComputerPlayerController::cBombKey, 0), 0) << "written a moment later";
    Frames(10);
    // Storing the level's progression marks the extra as used for this level, so the next bomb
    // death here is announced as normal and pays nothing extra.
    EXPECT_EQ(preferences->GetInt(ComputerPlayerController::cBombKey, 0), level->LevelProgression());
    c.OnHitByBmob(c.GetTransform().Position(), {0, 1, 0}, 1.0f);
    EXPECT_EQ(announced.back(), ExtraType::normal) << "a later bomb in the same level";
    EXPECT_EQ(reports.back().kind, ExtraType::normal);
    EXPECT_EQ(reports.back().count, 1) << "another kind begins a new streak";
    EXPECT_EQ(reports.back().gems, 0);
    EXPECT_EQ(died.size(), 3u);
}

// The three stand 1.2 m apart along +z and the blow drives the first body that way, so each fall
// reaches the next. The fourth is 4 m to the side and shows that only contact kills, not the death
// of others nearby.
TEST_F(ComputerPlayerControllerTest, AFlungBodyKnocksDownTheOpponentsItFallsOnInAChain)
{
    Player({0, 0, 4});
    // Set for this test so that the struck body carries enough force to bring down its neighbour.
    settings->kickImpactBody = 25.0f;
    ComputerPlayerController& first = Opponent({0, 0, -4});
    ComputerPlayerController& second = Opponent({0, 0, -2.8f});
    ComputerPlayerController& third = Opponent({0, 0, -1.6f});
    ComputerPlayerController& apart = Opponent({4, 0, -2});
    ComputerPlayerController::Hit hit;
    ASSERT_TRUE(second.IsHumanPlayerInSight(hit, 180.0f)) << "not quiet: the extra is the chain's";
    std::vector<DefaultNamespace::ExtraReport> reports;
    Engine::ScopedConnection reported = DefaultNamespace::ExtraAnnouncer::ExtraAnnounced.Subscribe(
        [&](const DefaultNamespace::ExtraReport& report) { reports.push_back(report); });
    first.OnHit(first.GetTransform().Position() + glm::vec3(0, 1.2f, 0), {0, 0.3f, 1}, 1.0f);
    // Ragdolls need time to land, so the test waits for the last link of the chain, for three
    // seconds at most.
    for (int i = 0; i < 180 && !third.IsDead(); ++i)
        Frames(1);
    EXPECT_TRUE(second.IsDead());
    EXPECT_TRUE(third.IsDead()) << "the second body knocks down the third";
    EXPECT_TRUE(second.MultiDie());
    EXPECT_FALSE(apart.IsDead());
    EXPECT_GE(Effects("Bullet Impact"), 1) << "each knock-down puffs where the bodies met";
    // A fatal assertion, because the entries after it are read by index. Entry 0 belongs to the
    // first opponent's own death, so the two knock-downs are entries 1 and 2.
    ASSERT_GE(announced.size(), 3u);
    EXPECT_EQ(announced[1], ExtraType::multiKill);
    EXPECT_EQ(announced[2], ExtraType::multiKill);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[2].kind, ExtraType::multiKill);
    // The streak counts reports of one kind in a row: the second opponent's fall is 1 and the
    // third's is 2.
    EXPECT_EQ(reports[2].count, 2) << "the chain's second knock-down";
}

TEST_F(ComputerPlayerControllerTest, AvoidedShotsPayOnceARevivedOrShieldedShotNever)
{
    Player();
    ComputerPlayerController& self = Opponent();
    // Two shots a second apart that the player lives through.
    self.SetShoot(true);
    Frames(60);
    self.SetShoot(true);
    Frames(100);
    EXPECT_EQ(announced, std::vector<ExtraType>{ExtraType::avoidBullet}) << "one extra for the volley";
    EXPECT_TRUE(self.GetShootExtra());
    EXPECT_EQ(GemsMade(), 2);

    ComputerPlayerController& other = Opponent({3, 0, -4});
    other.SetShoot(true);
    // Half a second is short enough that the shot has not yet been counted as avoided. A longer
    // wait would let the extra be paid before the revive arrives.
    Frames(30);
    bus->Fire(DefaultNamespace::ReviveSignal{});
    Frames(90);
    EXPECT_FALSE(other.GetShootExtra()) << "the revive forgets the shot";
    other.SetShoot(true);
    Frames(30);
    // Raises the player's shield event directly, so no real bullet has to hit him.
    player->hitShield.Invoke();
    Frames(90);
    EXPECT_FALSE(other.GetShootExtra()) << "nor is a shot the shield took avoided";
    // Still only the extra from the first opponent, so neither of the two later shots has paid.
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ComputerPlayerControllerTest, ARevivedPlayerComesBackWhereNoLivingOpponentSeesHim)
{
    // The track is bound before the player is created, so that it is there when his dependencies
    // are injected.
    auto track = std::make_shared<DefaultNamespace::PlayerTrack>();
    context.BindInstance(track);
    Player({0, 0, 6});
    // Both places are further than this from the opponent, about 3 m and 6 m, so distance rules
    // out neither and sight alone decides.
    settings->playerTrackMinDistanceToEnemy = 1.0f;
    Opponent({0, 0, -4});       // facing +z, down the platform
    track->Push({3, 0, -4.5f}); // beside and behind it: out of its cone
    track->Push({0, 0, 2});     // straight ahead of it
    // The place ahead of the opponent was pushed last and would come back first, so getting the
    // older one shows that it was rejected.
    EXPECT_EQ(player->GetAndPopRevivePosition(), glm::vec3(3, 0, -4.5f))
        << "the place it would see is passed over";
}

TEST_F(ComputerPlayerControllerTest, ADestroyedOpponentNoLongerHearsTheRevive)
{
    Player();
    ComputerPlayerController& gone = Opponent();
    ComputerPlayerController& stays = Opponent({3, 0, -4});
    gone.SetShoot(true);
    stays.SetShoot(true);
    // Killed, then unloaded with its level before its body's second layer
    // change is due.
    gone.OnHit(gone.GetTransform().Position() + glm::vec3(0, 1, 0), {0, 0, 1}, 1.0f);
    // Ten frames are far less than the second before the body's next layer change, so that change
    // and the pending shot are both outstanding when the object is destroyed.
    Frames(10);
    world.Destroy(gone.Owner());
    Frames(2);
    // A handler left behind would run on the destroyed opponent here.
    bus->Fire(DefaultNamespace::ReviveSignal{});
    // Long enough for an avoided shot to have paid, as in the test of avoided shots above, so a
    // missing extra means that the revive really cancelled it.
    Frames(100);
    EXPECT_FALSE(stays.GetShootExtra()) << "the living one still hears it";
    EXPECT_EQ(announced, std::vector<ExtraType>{ExtraType::quietkill}) << "only the death, no late extra";
}

} // namespace

namespace
{

TEST(OpponentTemplateTest, TheValidatorNamesAnOpponentWithoutItsGunStatesOrPathAndPassesTheShippedOnes)
{
    namespace fs = std::filesystem;
    // This test has no fixture to set up the project's layers, so it loads them itself. The
    // validator's layer check needs the name "Computer Player" to be known.
    std::string layersError;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", layersError))
        << layersError;
    const fs::path root = fs::temp_directory_path() / ("vl-opponents-" + std::to_string(::getpid()));
    fs::create_directories(root / "Templates");
    // The template has only the controller and a path with a single point. One file can therefore
    // raise all the expected errors at once.
    std::ofstream(root / "Templates/BrokenGuard.json") << R"({"kind": "template", "root": {
        "name": "Broken Guard", "components": [
          {"type": "ComputerPlayerController", "fields": {"splinePath": {"ref": "path"}}} ],
        "children": [ {"id": "path", "name": "Path",
          "components": [ {"type": "SplinePath", "fields": {"points": [[0, 0, 0]]}} ]} ]}})";

    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root.string(), {});
    fs::remove_all(root);
    // The errors are joined into one text, so the checks depend neither on their order nor on
    // whether the validator reports something more.
    std::string text;
    for (const Engine::LoadError& error : errors)
        text += error.Text() + "\n";
    for (const char* expected :
         {"BrokenGuard.json: \"Broken Guard\": the opponent has no attributeWeaponControllerPrefab",
          "BrokenGuard.json: \"Broken Guard\": the opponent has no ComputerPlayerInstaller",
          "BrokenGuard.json: \"Broken Guard\": the opponent has no SplineFollower",
          "BrokenGuard.json: \"Broken Guard\": the opponent has no colliderController",
          "BrokenGuard.json: \"Broken Guard\": the opponent's splinePath has fewer than two points",
          "BrokenGuard.json: \"Broken Guard\": the opponent is not on the \"Computer Player\" layer"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;

    // The second argument narrows the run to the opponents' folder, while the root stays the whole
    // asset tree so that references to other assets can be resolved. Each error is added as a
    // separate failure, so one run lists them all.
    const std::string assets = VL_SOURCE_DIR "/assets";
    for (const Engine::LoadError& error :
         Engine::AssetValidator::Validate(assets, {assets + "/Templates/Opponents"}))
        ADD_FAILURE() << error.Text();
}

} // namespace
