#include "tests/game/Levels/GemFixture.h"

#include "game/Levels/LevelEndController.h"

#include "engine/physics/BoxCollider.h"

namespace GemTests
{
namespace
{

// A gem that drops off the level into the kill volume is still collected.
TEST_F(GemFixture, AGemThatFallsIntoTheKillZoneIsStillCollected)
{
    PlacePlayer({0, 0, 0});
    Engine::GameObject& zone = world.CreateObject("Kill Zone");
    zone.SetLayer(Engine::LayerTable::Project().NameToLayer("Trigger"));
    zone.GetTransform().SetPosition({40, -8, 0});
    auto* box = zone.AddComponent<Engine::BoxCollider>();
    box->SetSize({20, 4, 20});
    box->SetTrigger(true);
    zone.AddComponent<DefaultNamespace::LevelEndController>();
    factory->Create({40, 1, 0}, glm::vec3(0.0f)); // over the void, far from the player's magnet
    Seconds(2.0f);
    EXPECT_EQ(Earned(), 1);
    EXPECT_TRUE(LiveGems().empty());
    EXPECT_FALSE(player->IsDead()) << "the volume kills what enters it, not the player far away";
}

} // namespace
} // namespace GemTests
