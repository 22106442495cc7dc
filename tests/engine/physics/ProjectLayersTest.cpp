// The layer table as project configuration: its matrix decides what the
// physics world lets collide, its masks are what queries and fields name.

#include "engine/physics/ProjectCollisionMatrix.h"
#include "engine/scene/LayerTable.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

namespace
{

using namespace Engine;
using Engine::Test::PhysicsTestWorld;

class ProjectLayersTest : public PhysicsTestWorld
{
};

// Ghost ignores Ground and itself while Crate is in no ignored pair, so the two dropped alike must
// end differently. Solid works out to bits 3 and 7, and Nothing is a legal mask with no layers in
// it.
const char* const cLayers = R"({"layers": {"0": "Default", "3": "Ground", "6": "Ghost", "7": "Crate"},
    "ignore": [["Ghost", "Ground"], ["Ghost", "Ghost"]],
    "masks": {"Solid": ["Ground", "Crate"], "Nothing": []}})";

TEST_F(ProjectLayersTest, TheFilesMatrixDecidesWhatFallsThroughTheGround)
{
    LayerTable layers;
    std::string error;
    ASSERT_TRUE(layers.LoadFromJson(cLayers, error)) << error;
    EXPECT_FALSE(layers.Collides(6, 3));
    EXPECT_FALSE(layers.Collides(3, 6)) << "symmetric";
    EXPECT_FALSE(layers.Collides(6, 6));
    EXPECT_TRUE(layers.Collides(7, 3)) << "everything else collides";
    // The pairs reach the world through this call, so it comes before the balls are dropped.
    world.SetCollisionMatrix(ProjectCollisionMatrix(layers));

    const BodyId ghost = Ball({0, 1, 0}, 0.25f, 6);
    const BodyId crate = Ball({3, 1, 0}, 0.25f, 7);
    Run(60);
    EXPECT_LT(world.GetBodyPose(ghost).position.y, -0.5f) << "an ignored pair passes through";
    // The ground's surface lies at y 0, so a ball at rest has its centre one radius, 0.25, above
    // it.
    EXPECT_NEAR(world.GetBodyPose(crate).position.y, 0.25f, 0.02f);

    // The same file without the pair: the ghost lands too.
    ASSERT_TRUE(layers.LoadFromJson(R"({"layers": {"3": "Ground", "6": "Ghost"}})", error)) << error;
    // The second load replaced the whole table: the old ignore list is gone although the new text
    // has none of its own. The world needs a matrix built from the new table before the next ball
    // falls.
    world.SetCollisionMatrix(ProjectCollisionMatrix(layers));
    const BodyId second = Ball({6, 1, 0}, 0.25f, 6);
    Run(60);
    EXPECT_NEAR(world.GetBodyPose(second).position.y, 0.25f, 0.02f);
}

TEST_F(ProjectLayersTest, NamedMasksAndRefusedTables)
{
    LayerTable layers;
    std::string error;
    ASSERT_TRUE(layers.LoadFromJson(cLayers, error)) << error;
    LayerMask solid;
    ASSERT_TRUE(layers.FindNamedMask("Solid", solid));
    EXPECT_EQ(solid.bits, (1u << 3) | (1u << 7));
    // Starts with bits set, so a lookup that reports success but writes nothing cannot pass for
    // the empty mask.
    LayerMask nothing{123};
    ASSERT_TRUE(layers.FindNamedMask("Nothing", nothing));
    EXPECT_EQ(nothing.bits, 0u);
    EXPECT_FALSE(layers.FindNamedMask("Sight", solid));

    const struct
    {
        const char* text;
        // A fragment to look for in the message, not the whole message.
        const char* error;
    } cases[] = {
        {R"({"layers": {"3": "Ground"}, "ignore": [["Ground", "Ghost"]]})", "\"Ghost\" is not in the table"},
        {R"({"layers": {"3": "Ground"}, "ignore": [["Ground"]]})", "pair of layer names"},
        {R"({"layers": {"3": "Ground"}, "ignore": {"Ground": "Ground"}})", "array of layer-name pairs"},
        {R"({"layers": {"3": "Ground"}, "ignore": [["Ground", 3]]})", "\"3\" is not in the table"},
        {R"({"layers": {"3": "Ground"}, "masks": {"Solid": ["Rock"]}})", "\"Rock\" is not in the table"},
        {R"({"layers": {"3": "Ground"}, "masks": {"Solid": "Ground"}})", "array of layer names"},
        {R"({"layers": {"3": "Ground"}, "matrix": []})", "unknown key \"matrix\""},
    };
    for (const auto& c : cases)
    {
        // Cleared so that a message left by the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(layers.LoadFromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
    // The refused texts define layer 3 alone. Losing the 6 and 3 pair or the name Ghost here would
    // show that a load had written into the table before it finished checking the text.
    EXPECT_FALSE(layers.Collides(6, 3)) << "a refused file leaves the table as it was";
    EXPECT_EQ(layers.LayerToName(6), "Ghost");
}

TEST_F(ProjectLayersTest, TheShippedTableKeepsThePairsTheGameNeeds)
{
    LayerTable layers;
    std::string error;
    ASSERT_TRUE(layers.LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error)) << error;
    // Looks layers up by name, which keeps the checks valid if the file renumbers them.
    const auto layer = [&](const char* name) { return layers.FindLayer(name); };
    // Melee turns ignoring on and off between these, so they must collide.
    EXPECT_TRUE(layers.Collides(layer("Human Player"), layer("Computer Player")));
    // Chain knock-downs.
    EXPECT_TRUE(layers.Collides(layer("Computer Player"), layer("Dead Player Fase 1")));
    // The body that follows the player must not shatter what it carries.
    EXPECT_FALSE(layers.Collides(layer("Throwable Ignore Player"), layer("Dead Player Collider")));
    EXPECT_FALSE(layers.Collides(layer("Default"), layer("Dead Player Collider")));
    LayerMask shoot;
    ASSERT_TRUE(layers.FindNamedMask("Shoot", shoot));
    EXPECT_FALSE(shoot.Contains(layer("Dead Player Collider"))) << "it would block every sight test";
    EXPECT_TRUE(shoot.Contains(layer("Human Player")));
}

} // namespace
