/*
 * Checks that a player passing through an obstacle made of several trigger volumes counts as one
 * visit. The fixture builds two overlapping boxes whose events reach a counting obstacle through a
 * relay. The test sends a crate and then the player through, and watches the counters as the input
 * is held. Extra frames after each first event give the second volume time to report too.
 */
#include "tests/game/Player/TraversalFixture.h"

#include "game/Obstacles/TriggerPlayerController.h"
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace
{

using PlayerTests::TraversalFixture;

// An obstacle that only counts its visits.
class CountingTrigger final : public DefaultNamespace::TriggerPlayerController
{
    VL_COMPONENT(CountingTrigger)
public:
    int enters = 0;
    int exits = 0;
    void OnEnter(DefaultNamespace::HumanPlayerController&) override { ++enters; }
    void OnExit(DefaultNamespace::HumanPlayerController&) override { ++exits; }
};

class TriggerPlayerControllerTest : public TraversalFixture
{
protected:
    // Two overlapping trigger volumes 3 m ahead, heard through a relay on
    // their object, as an obstacle whose volume is a child.
    CountingTrigger& TwoVolumeObstacle()
    {
        Engine::GameObject& obstacle = world.CreateObject("Obstacle");
        obstacle.GetTransform().SetPosition({0, 0, 3});
        Engine::GameObject& volumes = world.CreateObject("Volumes");
        volumes.SetLayer(Engine::LayerTable::Project().NameToLayer("Trigger"));
        volumes.GetTransform().SetParent(&obstacle.GetTransform(), false);
        // The boxes are 1.5 deep, so around the obstacle at z 3 they span 2.25 to 3.75 and 2.75 to
        // 4.25. The offset makes the player enter and leave them at different times.
        for (const float depth : {0.0f, 0.5f})
        {
            auto* box = volumes.AddComponent<Engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({2, 2, 1.5f});
            box->SetCenter({0, 1, depth});
        }
        // The volumes sit on a child object, so the obstacle has no collider of its own and learns
        // of contacts through this relay.
        auto* relay = volumes.AddComponent<LibraryOrlix::Miscellaneous::Relays::ColliderRelay>();
        auto* counting = obstacle.AddComponent<CountingTrigger>();
        counting->colliderRelay = relay;
        counting->SetEnabled(false);
        counting->SetEnabled(true); // hears the relay from its next enable
        return *counting;
    }
};

TEST_F(TriggerPlayerControllerTest, APlayerRunningThroughTwoOverlappingVolumesIsOneVisit)
{
    CountingTrigger& obstacle = TwoVolumeObstacle();
    Play({0, 0, 0});
    // A body that is no character runs through first, and is ignored.
    Engine::GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 3});
    crate.AddComponent<Engine::Rigidbody>();
    crate.AddComponent<Engine::CapsuleCollider>();
    Frames(5);
    EXPECT_EQ(obstacle.enters, 0);
    // Removed before the run, so it neither blocks the player nor adds contacts of its own.
    world.Destroy(crate);

    ASSERT_TRUE(HoldUntil(cUp, 60, [&] { return obstacle.enters > 0; }));
    EXPECT_TRUE(obstacle.IsCovering(*player));
    // Runs on past the first contact, so that the second box, 0.5 further on, has also been
    // entered when the count is checked.
    Hold(cUp, 10);
    EXPECT_EQ(obstacle.enters, 1) << "the second volume's enter is the same visit";
    ASSERT_TRUE(HoldUntil(cUp, 90, [&] { return obstacle.exits > 0; }));
    // Gives the player time to leave the remaining box, whose exit must not be counted.
    Hold(cUp, 20);
    EXPECT_EQ(obstacle.exits, 1) << "the first exit ends the visit; the second is not another";
    EXPECT_FALSE(obstacle.IsCovering(*player));

    // Back through: a new visit.
    ASSERT_TRUE(HoldUntil(cDown, 120, [&] { return obstacle.enters == 2; }));
    ASSERT_TRUE(HoldUntil(cDown, 120, [&] { return obstacle.exits == 2; }));
    // Checked after the second exit, when both boxes have been crossed on the way back, so a
    // doubled enter would show as 3.
    EXPECT_EQ(obstacle.enters, 2);
}

} // namespace
