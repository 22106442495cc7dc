/*
 * Checks a component that reads and writes its object's rotation in local or world space, in
 * degrees from 0 to 360 or in a flipped range that ends at 180. It also checks the centre the
 * component reports, which follows the drawn meshes below the object and falls back to the
 * object's position. The fixture hangs the object under a turned parent, so that local and world
 * rotations differ.
 */
#include "library/Miscellaneous/Tools/RealTransform.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{

using LibraryOrlix::Miscellaneous::Tools::RealTransform;

class RealTransformTest : public testing::Test
{
protected:
    RealTransformTest()
    {
        parent = &world.CreateObject("parent");
        // With the parent at 90 about y, a mix-up of local and world shows as an error of 90
        // degrees.
        parent->GetTransform().SetEulerAngles({0, 90, 0});
        Engine::GameObject& object = world.CreateObject("object", &parent->GetTransform());
        real = object.AddComponent<RealTransform>();
    }

    Engine::World world;
    Engine::GameObject* parent = nullptr;
    RealTransform* real = nullptr;
};

TEST(RealTransformFlip, MapsEachAxisBetweenTheTwoRangesAndKeeps180)
{
    struct Case
    {
        glm::vec3 unsigned_;
        glm::vec3 flipped;
    };
    const Case cases[] = {
        {{0, 270, 0}, {0, -90, 0}},
        {{180, 181, 359}, {180, -179, -1}},
        {{10, 90, 179.5f}, {10, 90, 179.5f}},
    };
    for (const Case& c : cases)
    {
        // Angles above 180 lose 360, so 181 becomes -179, while 180 itself stays; exact comparison
        // works for these values.
        EXPECT_EQ(RealTransform::FlipRotation(c.unsigned_), c.flipped);
    }
    // Writing goes to [180, 540): the same rotation, other numbers.
    EXPECT_EQ(RealTransform::UnflipRotation({-90, 180, 10}), glm::vec3(270, 180, 370));
}

TEST_F(RealTransformTest, ReadsAndWritesRotationsInBothRangesAndSpaces)
{
    real->SetAbsoluteFlippedRotation({0, -90, 0});
    EXPECT_NEAR(real->AbsoluteRotation().y, 270.0f, 1e-3f);
    EXPECT_NEAR(real->AbsoluteFlippedRotation().y, -90.0f, 1e-3f);
    // World 270 less the parent's 90.
    EXPECT_NEAR(real->LocalRotation().y, 180.0f, 1e-3f) << "the parent turns 90";

    real->SetLocalFlippedRotation({0, -90, 0});
    EXPECT_NEAR(real->LocalFlippedRotation().y, -90.0f, 1e-3f);
    // Local -90 and the parent's 90 cancel out.
    EXPECT_NEAR(real->AbsoluteRotation().y, 0.0f, 1e-3f);

    real->SetLocalRotation({0, 45, 0});
    EXPECT_NEAR(real->AbsoluteRotation().y, 135.0f, 1e-3f);
}

TEST_F(RealTransformTest, TheCentreIsThatOfTheDrawnMeshesAndThePositionWithoutAny)
{
    Engine::Transform& self = real->GetTransform();
    self.SetPosition({1, 2, 3});
    Engine::GameObject& fx = world.CreateObject("fx", &self);
    // The particles sit far off to the side, so counting them would visibly pull the centre away
    // from the object.
    fx.GetTransform().SetPosition({-20, 0, 0});
    fx.AddComponent<Engine::ParticleSystem>();
    EXPECT_LT(glm::distance(real->AbsolutePositionCenter(), glm::vec3(1, 2, 3)), 1e-4f)
        << "particles only: the position";
    EXPECT_FALSE(real->HasMeshRenderers());

    Engine::GameObject& box = world.CreateObject("box", &self);
    box.GetTransform().SetPosition({5, 2, 3});
    box.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box());
    box.AddComponent<Engine::MeshRenderer>();
    // The centre moves to the box, away from both the object at x = 1 and the particles at x =
    // -20.
    EXPECT_LT(glm::distance(real->AbsolutePositionCenter(), glm::vec3(5, 2, 3)), 1e-4f);
    EXPECT_TRUE(real->HasMeshRenderers());
    // The plain position must not follow the centre.
    EXPECT_EQ(real->AbsolutePosition(), self.Position());
}

} // namespace
