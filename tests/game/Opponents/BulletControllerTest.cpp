/*
 * Fires bullets from the weapon factory and steps frames to check how they fly, what they strike
 * and how they end. In each frame a bullet sweeps the stretch it covers; it ends on the first
 * character there, or when its range runs out, and leaves one impact effect either way. Since a
 * bullet destroys itself, tests that look at one afterwards hold an Engine::Ref and ask IsValid.
 */
#include "tests/game/Opponents/WeaponFixture.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <optional>

namespace WeaponTests
{
namespace
{

using DefaultNamespace::BulletController;

class BulletControllerTest : public WeaponFixture
{
protected:
    // By default the bullet starts at chest height, half a metre ahead of the origin, and flies
    // along +z. The returned reference is good only while the bullet lives.
    BulletController& Shoot(const glm::vec3& from = {0, 1, 0.5f}, const glm::vec3& direction = {0, 0, 1})
    {
        BulletController* bullet = Factory().Create(from, direction);
        EXPECT_NE(bullet, nullptr);
        return *bullet;
    }

    Engine::GameObject& Wall(const glm::vec3& centre)
    {
        Engine::GameObject& wall = world.CreateObject("Wall");
        wall.SetLayer(Engine::LayerTable::Project().NameToLayer("Default"));
        wall.GetTransform().SetPosition(centre);
        wall.AddComponent<Engine::BoxCollider>()->SetSize({3, 3, 0.3f});
        return wall;
    }
};

TEST_F(BulletControllerTest, ABulletFliesAlongItsDirectionUnderTheLevelsRuntimeRoot)
{
    BulletController& bullet = Shoot({1, 1, 0}, {1, 0, 0});
    EXPECT_EQ(bullet.GetTransform().Parent(), &level->RuntimeGeneratedRootTransform());
    Frames(5); // it moves from its first frame on
    // At 10 m/s and 60 frames a second, five frames cover 0.83 m, so x goes from 1 to about 1.83.
    EXPECT_NEAR(bullet.GetTransform().Position().x, 1.0f + 5 * settings->bulletSpeed / 60.0f, 1e-3f);
    EXPECT_NEAR(bullet.GetTransform().Position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(bullet.DistanceTravelled(), 5 * settings->bulletSpeed / 60.0f, 1e-3f);
}

// One fast frame covers several metres: what lies on that stretch decides.
TEST_F(BulletControllerTest, TheSweepStrikesTheFirstCharacterOnItsPathAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> targets; // feet of plain characters
        std::optional<glm::vec3> wall;  // a wall on the shoot mask
        int shooter;                    // index of the target that fired, or -1
        int struck;                     // index of the one struck, or -1
    };
    // The first case lists the farther target first, so a sweep that took characters in creation
    // order instead of by distance would strike the wrong one.
    const Case cases[] = {
        {"two in a row: only the nearer", {{0, 0, 4}, {0, 0, 3}}, {}, -1, 1},
        {"a gap between two", {{-0.6f, 0, 3}, {0.6f, 0, 3}}, {}, -1, -1},
        {"a wall does not stop it", {{0, 0, 4}}, glm::vec3(0, 1, 2.5f), -1, 0},
        {"not its own shooter", {{0, 0, 2}, {0, 0, 4}}, {}, 0, 1},
    };
    // The first frame sweeps from z = 0.5 to 5.5, which takes in all the targets and the wall at
    // once.
    settings->bulletSpeed = 300.0f; // 5 m a frame
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<StruckCharacter*> targets;
        for (const glm::vec3& at : c.targets)
            targets.push_back(&Character(at));
        Engine::GameObject* wall = c.wall ? &Wall(*c.wall) : nullptr;
        Engine::Ref<BulletController> bullet = &Shoot();
        // Set before the first frame, because the very first sweep already passes through the
        // shooter at z = 2.
        if (c.shooter >= 0)
            bullet->SetShooter(targets[c.shooter]);
        const std::size_t impactsBefore = LiveImpacts();
        Frames(2);
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            EXPECT_EQ(targets[i]->strikes.size(), static_cast<int>(i) == c.struck ? 1u : 0u)
                << "target " << i;
        }
        if (c.struck >= 0)
        {
            const auto& strike = targets[c.struck]->strikes.front();
            // The contact lies on the capsule's surface: a target at z = 3 with a radius of 0.3 is
            // struck at about 2.7.
            EXPECT_NEAR(strike.point.z, c.targets[c.struck].z - 0.3f, 0.05f) << "the near side of it";
            EXPECT_NEAR(strike.direction.z, 1.0f, 1e-4f);
            EXPECT_FLOAT_EQ(strike.power, 1.0f);
            EXPECT_FALSE(bullet.IsValid()) << "destroyed";
            EXPECT_EQ(LiveImpacts(), impactsBefore + 1);
        }
        else
        {
            ASSERT_TRUE(bullet.IsValid());
            EXPECT_FALSE(bullet->IsDestructed());
        }
        // At 5 m a frame, a bullet that struck nobody is 150 m further on by the end of this, well
        // clear of the next case's targets.
        Frames(30);
        for (StruckCharacter* target : targets)
            world.Destroy(target->Owner());
        if (wall)
            world.Destroy(*wall);
        Frames(1);
    }
}

// Each shot starts 3 m behind the player and has 40 frames, about 6.7 m of flight, to reach him.
// The shield is used up by the first, so an identical second shot kills.
TEST_F(BulletControllerTest, ABulletStrikesThePlayerWhoDiesUnlessHisShieldTakesTheOneShot)
{
    DefaultNamespace::HumanPlayerController& self = Spawn({0, 0, 0});
    self.SetHasShield(true);
    Shoot({0, 1, -3});
    Frames(40);
    EXPECT_FALSE(self.IsDead());
    EXPECT_FALSE(self.HasShield());
    Shoot({0, 1, -3});
    Frames(40);
    EXPECT_TRUE(self.IsDead());
}

TEST_F(BulletControllerTest, ABulletThatMeetsNobodyEndsWhereItsRangeRunsOutWithOneImpact)
{
    // After 29 frames the bullet has gone 4.83 m, still short of 4.9; the 30th brings it to 5.0
    // and ends it. The impact is therefore expected at z = 5.0, not at the limit itself.
    settings->bulletMaxDistanceBeforeDestruct = 4.9f; // 10 m/s at 60 frames: the 30th frame
    Engine::Ref<BulletController> bullet = &Shoot({5, 1, 0});
    Frames(29);
    ASSERT_TRUE(bullet.IsValid());
    EXPECT_EQ(LiveImpacts(), 0u);
    Frames(1);
    EXPECT_FALSE(bullet.IsValid());
    ASSERT_EQ(LiveImpacts(), 1u);
    for (Engine::Transform* child : level->RuntimeGeneratedRootTransform().Children())
    {
        if (child->Owner().Name() == "Bullet Impact")
        {
            EXPECT_NEAR(child->Position().z, 5.0f, 0.01f) << "at its last position";
        }
    }

    // The sweep and the shooting state may both end one bullet in a frame.
    BulletController& twice = Shoot({-5, 1, 0});
    twice.Destruct();
    twice.Destruct();
    Frames(1);
    // The first bullet's impact is still live, so a total of two means that the two Destruct calls
    // made only one.
    EXPECT_EQ(LiveImpacts(), 2u);
}

TEST_F(BulletControllerTest, ABulletFliesOnWhenItsShooterIsDestroyedAndCanBeDestroyedInFlight)
{
    StruckCharacter& shooter = Character({0, 0, -1}, 0.3f, "Shooter");
    StruckCharacter& target = Character({0, 0, 5});
    BulletController& bullet = Shoot();
    bullet.SetShooter(&shooter);
    Frames(2);
    world.Destroy(shooter.Owner());
    Frames(2);
    EXPECT_EQ(bullet.Shooter(), nullptr);
    // The target's near side is about 4.2 m from the muzzle, some 26 frames of flight, so the
    // shooter is gone long before the strike.
    Frames(40);
    EXPECT_EQ(target.strikes.size(), 1u);

    BulletController& doomed = Shoot({3, 1, 0});
    Frames(2);
    world.Destroy(doomed.Owner());
    Frames(60); // nothing left to tick or to strike with
    EXPECT_EQ(target.strikes.size(), 1u);
}

} // namespace
} // namespace WeaponTests
