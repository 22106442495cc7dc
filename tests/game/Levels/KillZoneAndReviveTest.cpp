/*
 * Runs the player off a platform into a trigger volume and checks both halves of what follows: the
 * death, which takes control away and hands the body to the ragdoll, and the revive, which puts
 * the player back on the platform with control restored. StartLevel gives control, Drag steers
 * over the edge, frames run until the zone kills, and RevivePlayer chooses the place.
 * SpawnWithTrack has to tie player, sampler and level together before any of this.
 */
#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Levels/LevelEndController.h"
#include "game/Player/HumanPlayerTrackController.h"
#include "game/Player/PlayerTrack.h"
#include "game/Player/States/DefaultMoveState.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <memory>

namespace
{

using DefaultNamespace::DefaultMoveState;
using DefaultNamespace::HumanPlayerController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

// The fixture's course with a kill volume under all of it (top at y −6)
// and the level's track of safe places.
class KillZoneAndReviveTest : public PlayerTests::HumanPlayerFixture
{
protected:
    KillZoneAndReviveTest()
    {
        // The same track object is shared through the container, so the tests can count what is
        // recorded during play.
        context.BindInstance(track);
        Engine::GameObject& zone = world.CreateObject("Kill Zone");
        zone.SetLayer(Engine::LayerTable::Project().NameToLayer("Trigger"));
        zone.GetTransform().SetPosition({0, -8, 10});
        auto* box = zone.AddComponent<Engine::BoxCollider>();
        // Centred at (0, −8, 10), the box spans −10 to −6 in y, −100 to 100 in x and −90 to 110 in
        // z, far wider than the platform a player runs off.
        box->SetSize({200, 4, 200});
        // A trigger stops nothing: bodies fall through it instead of landing on it, which the
        // ragdoll and the crate below rely on.
        box->SetTrigger(true);
        zone.AddComponent<DefaultNamespace::LevelEndController>();
    }

    HumanPlayerController& SpawnWithTrack(glm::vec3 at)
    {
        HumanPlayerController& self = Spawn(at);
        sampler = context.NewComponentOnNewObject<DefaultNamespace::HumanPlayerTrackController>("Track");
        // These links are set by hand: the sampler needs the player it follows, and the level the
        // player it revives.
        sampler->humanPlayerController = &self;
        level->humanPlayerController = &self;
        return self;
    }

    // Frames until the player is dead (at most `limit`).
    bool FallUntilDead(HumanPlayerController& self, int limit)
    {
        // Death is checked before each step, so no frame runs after it, and the limit keeps a
        // player who never dies from hanging the test. The 240 used below is four seconds at 60
        // frames a second.
        for (int i = 0; i < limit && !self.IsDead(); ++i)
            Frames(1);
        return self.IsDead();
    }

    std::shared_ptr<DefaultNamespace::PlayerTrack> track = std::make_shared<DefaultNamespace::PlayerTrack>();
    DefaultNamespace::HumanPlayerTrackController* sampler = nullptr;
};

TEST_F(KillZoneAndReviveTest, FallingIntoTheZoneKillsOnceRagdollsAndEndsTheLevel)
{
    HumanPlayerController& self = SpawnWithTrack({0, 0, 0});
    level->StartLevel();
    ASSERT_NE(State<DefaultMoveState>(), nullptr) << "the level's start gives control";
    // Off the side of the start platform, into the void.
    Drag({100, 0}, 1);
    ASSERT_TRUE(FallUntilDead(self, 240));
    Frames(30); // the ragdoll's limbs fall through the zone too
    EXPECT_EQ(State<DefaultMoveState>(), nullptr) << "control is gone";
    EXPECT_EQ(self.CurrentStateKind(), DefaultNamespace::EPlayerStateKind::None)
        << "the failed level took control away";
    EXPECT_TRUE(self.Body()->IsKinematic()) << "the limbs carry the body now";
    EXPECT_FALSE(self.GetAnimator()->IsEnabled());
    EXPECT_EQ(feedback->Count(FeedbackTypes::PlayerDie), 1) << "every limb entering kills no one twice";
    EXPECT_TRUE(level->IsFinishing());
    EXPECT_FALSE(level->IsActivated());
}

TEST_F(KillZoneAndReviveTest, TheReviveGoesToTheNewestTrackedPlaceAndGivesControlBack)
{
    HumanPlayerController& self = SpawnWithTrack({0, 0, 0});
    level->StartLevel();
    // Fills the track before the fall, so that the revive has a recorded place to go to.
    Drag({0, 100}, 60); // a second of running forward on the start platform
    EXPECT_GE(track->Count(), 1u);
    Drag({100, 0}, 1);
    ASSERT_TRUE(FallUntilDead(self, 240));
    // The drag is held through the whole fall. It is let go before the revive, so that it does not
    // steer the player again once control is back.
    Release();
    level->RevivePlayer();
    EXPECT_FALSE(self.IsDead());
    // Read with no frame in between: the revive moves the player within the call.
    const glm::vec3 at = self.GetTransform().Position();
    EXPECT_NEAR(at.y, 0.0f, 0.05f) << "back on the start platform";
    EXPECT_LE(std::abs(at.x), 5.3f) << "where it last stood, at worst on the edge";
    EXPECT_TRUE(level->IsActivated());
    EXPECT_NE(State<DefaultMoveState>(), nullptr);
    EXPECT_FALSE(self.Body()->IsKinematic());
    EXPECT_TRUE(self.GetAnimator()->IsEnabled());
    EXPECT_TRUE(level->RevivedOnce());
    // A revive with the player alive changes nothing.
    const glm::vec3 before = self.GetTransform().Position();
    // Compared without a tolerance below, because an ignored revive must not move the player at
    // all.
    level->RevivePlayer();
    EXPECT_EQ(self.GetTransform().Position(), before);
}

TEST_F(KillZoneAndReviveTest, ADeathBeforeTheFirstSampleRevivesWhereThePlayerLastStood)
{
    // Set before the sampler is made. The fall may take at most 240 frames, about four seconds,
    // far short of this interval.
    settings->playerTrackInterval = 100.0f; // nothing is ever recorded
    HumanPlayerController& self = SpawnWithTrack({3, 0, 2});
    level->StartLevel();
    Drag({100, 0}, 1);
    ASSERT_TRUE(FallUntilDead(self, 240));
    // Confirms the premise: with an empty track, the revive has to fall back on the place where
    // the player last stood.
    EXPECT_EQ(track->Count(), 0u);
    Release();
    level->RevivePlayer();
    EXPECT_FALSE(self.IsDead());
    const glm::vec3 at = self.GetTransform().Position();
    EXPECT_NEAR(at.y, 0.0f, 0.05f);
    EXPECT_LE(std::abs(at.x), 5.2f) << "the edge it ran off, not the void";
}

TEST_F(KillZoneAndReviveTest, BodiesThatBelongToNoCharacterAreLeftAlone)
{
    HumanPlayerController& self = SpawnWithTrack({0, 0, 0});
    Engine::GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({40, 0, 0});
    crate.AddComponent<Engine::Rigidbody>();
    crate.AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
    // 2.5 s, ample for the crate to drop past the top of the zone at −6.
    Frames(150);
    EXPECT_LT(crate.GetTransform().Position().y, -6.0f) << "it fell through the zone";
    EXPECT_FALSE(self.IsDead());
    EXPECT_FALSE(level->IsFinishing());
}

} // namespace
