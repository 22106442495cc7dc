/*
 * Checks how LevelBounds builds walls around a box collider, with a floor and a ceiling on
 * request, and how the box relates to world space. Make sets up the object and its options but
 * builds nothing; a test calls Generate and then reads the result with Children. The children come
 * in a fixed order: four sides, then the floor, then the ceiling. Their positions are local, so
 * the object's own place at x = 1 shows only in the world-space test.
 */
#include "library/LevelManagement/Controller/LevelBounds.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using LibraryOrlix::LevelManagement::Controller::LevelBounds;

struct Child
{
    std::string name;
    glm::vec3 position;
    glm::vec3 size;
};

// A 10 x 4 x 20 box centred 2 m above an object at (1, 0, 0), walled in
// 0.5 m away with 1 m thick walls.
class LevelBoundsTest : public testing::Test
{
protected:
    LevelBounds& Make(bool floor, bool ceiling)
    {
        Engine::GameObject& object = world.CreateObject("Bounds");
        object.GetTransform().SetPosition({1, 0, 0});
        auto* box = object.AddComponent<Engine::BoxCollider>();
        box->SetSize({10, 4, 20});
        box->SetCenter({0, 2, 0});
        // The options are set after the component is added, so Generate has to read them when it
        // runs.
        auto* bounds = object.AddComponent<LevelBounds>();
        bounds->offset = 0.5f;
        bounds->thickness = 1.0f;
        bounds->makeFloor = floor;
        bounds->makeCeil = ceiling;
        return *bounds;
    }
    std::vector<Child> Children(LevelBounds& bounds)
    {
        std::vector<Child> children;
        Engine::Transform& t = bounds.GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
        {
            Engine::Transform* c = t.GetChild(i);
            auto* box = c->Owner().GetComponent<Engine::BoxCollider>();
            // A child without a box gets size zero, so it fails the size check instead of crashing
            // the test.
            children.push_back({c->Owner().Name(), c->LocalPosition(), box ? box->Size() : glm::vec3(0.0f)});
        }
        return children;
    }

    Engine::World world;
};

TEST_F(LevelBoundsTest, FourSideWallsStandOffsetAwayFromTheBoxWhichBecomesATrigger)
{
    LevelBounds& bounds = Make(false, false);
    // Checked before Generate: the box must already be a trigger by then.
    EXPECT_TRUE(bounds.BoundsCollider()->IsTrigger()) << "the box only marks the volume";
    bounds.Generate();
    const std::vector<Child> children = Children(bounds);
    ASSERT_EQ(children.size(), 4u);
    // Each wall centre lies half the box, the offset and half the thickness away: 10 + 0.5 + 0.5 =
    // 11 along z and 5 + 0.5 + 0.5 = 6 along x.
    const Child expected[] = {
        {"Wall", {0, 2, 11}, {10, 4, 1}},
        {"Wall", {0, 2, -11}, {10, 4, 1}},
        {"Wall", {-6, 2, 0}, {1, 4, 20}},
        {"Wall", {6, 2, 0}, {1, 4, 20}},
    };
    // Exact comparison works because these floats are whole numbers.
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i].name, expected[i].name);
        EXPECT_EQ(children[i].position, expected[i].position);
        EXPECT_EQ(children[i].size, expected[i].size);
    }
    EXPECT_EQ(bounds.Floor(), nullptr);
}

TEST_F(LevelBoundsTest, TheFloorTouchesTheBoxBottomWhateverTheOffsetAndTheCeilingItsTop)
{
    LevelBounds& bounds = Make(true, true);
    bounds.Generate();
    const std::vector<Child> children = Children(bounds);
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[4].name, "Floor");
    // The box bottom is at 2 - 2 = 0, and half the thickness below it is -0.5. Adding the offset
    // would give -1 and leave a gap.
    EXPECT_EQ(children[4].position, glm::vec3(0, -0.5f, 0));
    EXPECT_EQ(children[4].size, glm::vec3(10, 1, 20));
    ASSERT_NE(bounds.Floor(), nullptr);
    EXPECT_EQ(&bounds.Floor()->Owner(), &bounds.GetTransform().GetChild(4)->Owner());
    // The ceiling is named "Wall" like the sides, so its name does not tell it apart. Its centre
    // is the box top at 4 plus half the thickness.
    EXPECT_EQ(children[5].name, "Wall");
    EXPECT_EQ(children[5].position, glm::vec3(0, 4.5f, 0));
}

TEST_F(LevelBoundsTest, BoundsAreTheBoxInWorldSpaceAndSettingThemMovesTheBox)
{
    LevelBounds& bounds = Make(false, false);
    EXPECT_EQ(bounds.GetBounds().Center(), glm::vec3(1, 2, 0));
    EXPECT_EQ(bounds.GetBounds().Size(), glm::vec3(10, 4, 20));
    bounds.SetBounds(Engine::Bounds::FromCenterSize({3, 1, 5}, {2, 2, 2}));
    // The object stays at (1, 0, 0), so the world centre (3, 1, 5) becomes the local centre (2, 1,
    // 5).
    EXPECT_EQ(bounds.BoundsCollider()->Center(), glm::vec3(2, 1, 5));
    EXPECT_EQ(bounds.GetBounds().Center(), glm::vec3(3, 1, 5));
}

} // namespace
