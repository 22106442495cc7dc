#include "tests/game/Opponents/OpponentFixture.h"

#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/scene/World.h"
#include "engine/spline/SplinePath.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using OpponentTests::OpponentFixture;

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Opponents fed what a level file, a tuning record or a frame's events may
// hand them: none of it may crash, hang or leave a place or a turn that is
// no number.
class HostileCombatTest : public OpponentFixture
{
protected:
    // Runs `frames` frames and fails on the first opponent, weapon or player
    // pose that is no number.
    void Run(int frames, const std::string& what)
    {
        for (int i = 0; i < frames; ++i)
        {
            Frames(1);
            for (ComputerPlayerController* opponent : world.FindObjectsOfType<ComputerPlayerController>())
            {
                ASSERT_TRUE(Finite(opponent->GetTransform().Position())) << what << " frame " << i;
                ASSERT_TRUE(Finite(opponent->GetTransform().Rotation())) << what << " frame " << i;
                ASSERT_TRUE(Finite(opponent->AimDirection())) << what << " frame " << i;
                ASSERT_TRUE(Finite(opponent->AimRayPoint())) << what << " frame " << i;
            }
            ASSERT_TRUE(Finite(player->GetTransform().Position())) << what << " frame " << i;
            for (DefaultNamespace::BulletController* bullet :
                 world.FindObjectsOfType<DefaultNamespace::BulletController>())
                ASSERT_TRUE(Finite(bullet->GetTransform().Position())) << what << " frame " << i;
        }
    }
};

TEST_F(HostileCombatTest, AGuardStandingExactlyWhereThePlayerIsKeepsAFacingThatIsANumber)
{
    Player({0, 0, 2});
    ComputerPlayerController& guard = Opponent({0, 0, 2});
    guard.SetControl(true);
    Run(240, "on the player's spot");
    ComputerPlayerController::Hit hit;
    float angle = -1.0f;
    guard.IsHumanPlayerInSight(hit, &angle);
    EXPECT_TRUE(std::isfinite(angle));
}

TEST_F(HostileCombatTest, HostileTuningNeitherCrashesNorTurnsAGuardIntoNoNumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void(DefaultNamespace::Settings&)> apply;
    };
    const std::vector<Case> cases = {
        {"no sight range", [](auto& s) { s.computerSightDistance = 0.0f; }},
        {"a negative sight range", [](auto& s) { s.computerSightDistance = -5.0f; }},
        {"a sight range that is no number", [=](auto& s) { s.computerSightDistance = nan; }},
        {"negative delays",
         [](auto& s)
         {
             s.computerStartShootDelay = -1.0f;
             s.computerLosePlayerDelay = -1.0f;
             s.computerLookAroundSpeed = -2.0f;
         }},
        {"a search of no length", [](auto& s) { s.computerLookAroundSpeed = 0.0f; }},
        {"no cone and a cone past all round",
         [](auto& s)
         {
             s.computerConeAngle = 0.0f;
             s.computerLookAroundSpeed = 0.5f;
         }},
        {"a cone past all round", [](auto& s) { s.computerConeAngle = 720.0f; }},
        {"a cone and a search that are no number",
         [=](auto& s)
         {
             s.computerConeAngle = nan;
             s.computerLookAroundSpeed = nan;
         }},
        {"turn rates that are no number",
         [=](auto& s)
         {
             s.computerAimFollowRotationLerp = nan;
             s.computerStandAimRotationLerp = nan;
         }},
        {"negative turn rates",
         [](auto& s)
         {
             s.computerAimFollowRotationLerp = -10.0f;
             s.computerStandAimRotationLerp = -10.0f;
         }},
        {"bullets that do not move or have no range",
         [](auto& s)
         {
             s.bulletSpeed = 0.0f;
             s.bulletMaxDistanceBeforeDestruct = -1.0f;
         }},
    };
    Player({0, 0, 2});
    const DefaultNamespace::Settings authored = *settings;
    float x = -6.0f;
    for (const Case& c : cases)
    {
        *settings = authored;
        c.apply(*settings);
        // A guard facing the player, then the player stepping out of his
        // cone for the search, then back.
        ComputerPlayerController& guard = Opponent({x, 0, -3});
        x += 1.2f;
        MovePlayer({guard.GetTransform().Position().x, 0, 2});
        guard.SetControl(true);
        Run(90, c.name);
        MovePlayer({guard.GetTransform().Position().x + 6.0f, 0, -3});
        Run(150, c.name);
        guard.SetControl(false);
        if (player->IsDead())
        {
            // The next case needs a living player to look at.
            player->Revive({0, 0, 2});
            Frames(2);
        }
    }
}

// A bullet whose speed is no number would sit at no place for good, never
// out of range, and freeze its shooter (who waits for it): it ends at once.
TEST_F(HostileCombatTest, ABulletWithASpeedThatIsNoNumberEndsWhereItStarted)
{
    settings->bulletSpeed = std::numeric_limits<float>::quiet_NaN();
    Player({0, 0, 4});
    ComputerPlayerController& shooter = Opponent({0, 0, -3});
    DefaultNamespace::AttributeWeaponController* gun = shooter.Weapon();
    ASSERT_NE(gun, nullptr);
    DefaultNamespace::AbstractWeaponController::Ray ray;
    ray.origin = gun->BulletPosition()->GetTransform().Position();
    ray.direction = {0, 0, 1};
    DefaultNamespace::AbstractWeaponController::Hit hit;
    gun->TryGetHit(ray, hit);
    gun->Fire(hit);
    ASSERT_NE(gun->LastBullet(), nullptr);
    Run(3, "a bullet of no speed");
    EXPECT_EQ(gun->LastBullet(), nullptr) << "gone, not stuck";
    EXPECT_FALSE(player->IsDead());
}

TEST_F(HostileCombatTest, APatrolPathWithTooFewPointsLeavesThePatrollerStanding)
{
    Player({0, 0, 6});
    for (const std::vector<glm::vec3>& points : {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{0, 0, 0}},
                                                 std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}}})
    {
        ComputerPlayerController& patroller =
            Opponent({-3.0f + static_cast<float>(points.size()) * 2.0f, 0, -3}, 180.0f, "Patroller");
        ASSERT_NE(patroller.SplinePath(), nullptr);
        patroller.SplinePath()->SetPoints(points);
        const glm::vec3 start = patroller.GetTransform().Position();
        patroller.SetControl(true);
        Run(180, std::to_string(points.size()) + " points");
        EXPECT_LT(glm::distance(patroller.GetTransform().Position(), start), 1.0f)
            << points.size() << " points: nowhere to walk";
        patroller.SetControl(false);
    }
}

TEST_F(HostileCombatTest, CallbacksThatDestroyWhatCalledThem)
{
    Player({0, 0, 4});
    // An opponent destroyed by a listener of its own death, in the middle of
    // dying: the rest of the death and its delayed layer change must not
    // reach it.
    ComputerPlayerController& doomed = Opponent({-2, 0, -3});
    Engine::ScopedConnection destroyer = bus->Subscribe<DefaultNamespace::ComputerDieSignal>(
        [this](const DefaultNamespace::ComputerDieSignal& signal)
        {
            if (ComputerPlayerController* opponent = signal.ComputerPlayerController().Get())
                world.Destroy(opponent->Owner());
        });
    doomed.OnHit(doomed.GetTransform().Position() + glm::vec3(0, 1, 0), {0, 0, 1}, 1.0f);
    Run(90, "destroyed in its death");
    destroyer.Disconnect();

    // A shooter gone in the frame its bullet flies: the bullet flies on.
    ComputerPlayerController& shooter = Opponent({2, 0, -3});
    DefaultNamespace::AttributeWeaponController* gun = shooter.Weapon();
    ASSERT_NE(gun, nullptr);
    DefaultNamespace::AbstractWeaponController::Hit hit;
    DefaultNamespace::AbstractWeaponController::Ray ray;
    ray.origin = gun->BulletPosition()->GetTransform().Position();
    ray.direction = glm::normalize(player->GetTransform().Position() + glm::vec3(0, 1, 0) - ray.origin);
    gun->TryGetHit(ray, hit);
    gun->Fire(hit);
    ASSERT_NE(gun->LastBullet(), nullptr);
    world.Destroy(shooter.Owner());
    Run(120, "shooter destroyed");
    EXPECT_TRUE(player->IsDead()) << "the bullet still strikes";
}

} // namespace
