/*
 * Tests the gun that opponents carry: its reload, aiming ray, laser line and pointer, bullets, and
 * its release when the owner dies. Most tests take a gun from the fixture, run a frame so it is
 * ready, act on it and step frames at 60 a second to watch timed effects. Two tests instead let a
 * character create its gun from a prefab, which gives it an owner. The last runs the asset
 * validator on broken and shipped templates, without the fixture.
 */
#include "tests/game/Opponents/WeaponFixture.h"

#include "engine/content/AssetValidator.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace WeaponTests
{
namespace
{

using DefaultNamespace::AbstractWeaponController;
using DefaultNamespace::AttributeWeaponController;
using LineTypes = AttributeWeaponController::LineTypes;

glm::vec4 Vec(const Engine::Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

// The tolerance absorbs rounding left by tweening, and the text tells apart the several colours
// checked in one stage.
void ExpectColor(const Engine::Color& actual, const glm::vec4& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

class AttributeWeaponControllerTest : public WeaponFixture
{
protected:
    AbstractWeaponController::Hit AimAlongZ(AttributeWeaponController& gun)
    {
        AbstractWeaponController::Hit hit;
        // The result is ignored on purpose: a miss also fills in a point, 100 units out, which is
        // all a shot needs to aim at.
        gun.TryGetHit({gun.BulletPosition()->GetTransform().Position(), {0, 0, 1}}, hit);
        return hit;
    }
};

TEST_F(AttributeWeaponControllerTest, AFreshGunFiresAtOnceAndThenWaitsItsIntervalPlusTheReloadDelay)
{
    AttributeWeaponController& gun = Gun();
    gun.GetTransform().SetPosition({0, 1, -4});
    Frames(1);
    ASSERT_TRUE(gun.CanShoot()) << "a new gun may fire on its first ready frame";

    gun.Fire(AimAlongZ(gun));
    ASSERT_NE(gun.LastBullet(), nullptr);
    EXPECT_FALSE(gun.CanShoot());
    // Starting below zero by the delay is what adds it to the interval: from -0.5 up to 1 is 1.5
    // s.
    EXPECT_FLOAT_EQ(gun.ReloadTime(), -AbstractWeaponController::ReloadDelay);
    EXPECT_TRUE(gun.muzzleParticles->IsPlaying()) << "the muzzle flashes";
    Frames(1);
    EXPECT_GT(gun.muzzleParticles->ParticleCount(), 0u);

    // shootInterval 1 s + 0.5 s at 60 frames a second: 90 frames.
    Frames(88);
    // This is the 89th frame since the shot, one short of the 90 the wait needs.
    EXPECT_FALSE(gun.CanShoot());
    EXPECT_FALSE(gun.IsReloaded());
    // Up to frame 92, a little past the limit, so rounding in the summed frame times cannot decide
    // the result.
    Frames(3);
    EXPECT_TRUE(gun.CanShoot());
    EXPECT_TRUE(gun.IsReloaded());
}

TEST_F(AttributeWeaponControllerTest, TheTestRayReportsWhatItStruckOrAPointAHundredUnitsOut)
{
    AttributeWeaponController& gun = Gun();
    Frames(1);
    Ground({0, 1, 6}, {4, 4, 1}); // a block of "Ground", which the shoot mask sees

    AbstractWeaponController::Hit hit;
    // The block is centred at z 6 and 1 deep, so its near face is at 5.5. The direction has length
    // 2 to show that its length does not shift the point.
    EXPECT_TRUE(gun.TryGetHit({{0, 1, 0}, {0, 0, 2}}, hit));
    EXPECT_TRUE(hit.collider.IsValid());
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);

    // Reuses the hit that still holds the block's collider, so this also proves that a miss clears
    // it.
    EXPECT_FALSE(gun.TryGetHit({{0, 1, 0}, {0, 0, -3}}, hit));
    EXPECT_FALSE(hit.collider.IsValid());
    // The point lies 100 units out, at z -100; multiplying by the unnormalised direction would
    // give -300.
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 1, -100)), 0.0f, 1e-3f) << "normalised direction";
    EXPECT_NEAR(hit.ray.direction.z, -3.0f, 1e-6f) << "the ray is kept as given";
}

TEST_F(AttributeWeaponControllerTest, TheLineTurnsTheColourOfEachStageAndOnlyActiveLightsThePointer)
{
    AttributeWeaponController& gun = Gun();
    // 25 frames are about 0.42 s, longer than the 0.3 s a colour change takes.
    Frames(25);
    ExpectColor(gun.Laser()->startColor, settings->lineInactiveColor, "a new gun settles on inactive");
    EXPECT_FALSE(gun.LaserPointer()->Settings().emissionEnabled);

    struct Stage
    {
        LineTypes type;
        glm::vec4 color;
        bool pointer;
    };
    // Each entry differs from the one before it, so every step really starts a change. Searching
    // comes twice to cover leaving Active, when the pointer must go dark again.
    const Stage stages[] = {
        {LineTypes::Searching, settings->lineSearchingColor, false},
        {LineTypes::Active, settings->lineActiveColor, true},
        {LineTypes::Searching, settings->lineSearchingColor, false},
        {LineTypes::Inactive, settings->lineInactiveColor, false},
    };
    for (const Stage& stage : stages)
    {
        const glm::vec4 before = Vec(gun.Laser()->startColor);
        gun.SetLineType(stage.type);
        Frames(9); // 0.15 s: half way
        const glm::vec4 midway = Vec(gun.Laser()->startColor);
        EXPECT_GT(glm::distance(midway, before), 1e-3f) << "the colour moves";
        EXPECT_GT(glm::distance(midway, stage.color), 1e-3f) << "over 0.3 s, not at once";
        // 21 frames in all, 0.35 s, are just past the end of the change.
        Frames(12);
        ExpectColor(gun.Laser()->startColor, stage.color, "start");
        ExpectColor(gun.Laser()->endColor, stage.color, "end");
        ExpectColor(gun.laserGlow->startColor,
                    {stage.color.r, stage.color.g, stage.color.b,
                     stage.color.a * AttributeWeaponController::cGlowAlpha},
                    "the glow, fainter");
        // The setting and the actual emission are checked apart, since switching the setting alone
        // would not prove that the pointer glows.
        EXPECT_EQ(gun.LaserPointer()->Settings().emissionEnabled, stage.pointer);
        EXPECT_EQ(gun.LineType(), stage.type);
        EXPECT_EQ(gun.LaserPointer()->IsEmitting(), stage.pointer) << "the glow itself";
    }

    // The last stage already left the gun inactive, so this call must be a no-op.
    gun.SetLineType(LineTypes::Inactive);
    EXPECT_FALSE(tweens->IsTweening(gun.Laser())) << "the same type restarts nothing";
    // A value outside the named stages must be refused and not given some default colour.
    EXPECT_THROW(gun.GetLineColor(static_cast<LineTypes>(3)), std::invalid_argument);
}

TEST_F(AttributeWeaponControllerTest, TheLineAndPointerShowOnlyWhileWantedAndNeverAfterTheThrow)
{
    AttributeWeaponController& gun = Gun();
    Frames(1);
    // Active is the stage that lights the pointer, so without it the emission checks below would
    // see darkness in any case.
    gun.SetLineType(LineTypes::Active);

    gun.ToggleLaserEnabled(false);
    EXPECT_FALSE(gun.Laser()->Owner().ActiveSelf());
    EXPECT_FALSE(gun.LaserPointer()->Settings().emissionEnabled);
    gun.ToggleLaserEnabled(true);
    EXPECT_TRUE(gun.Laser()->Owner().ActiveSelf());
    EXPECT_TRUE(gun.LaserPointer()->Settings().emissionEnabled);

    // The shooting state hides the pointer while its last bullet blocks.
    gun.ToggleLaserPointerEnabled(false);
    EXPECT_FALSE(gun.LaserPointer()->Settings().emissionEnabled);
    gun.ToggleLaserPointerEnabled(true);
    EXPECT_TRUE(gun.LaserPointer()->Settings().emissionEnabled);
    // With the override off, asking for the pointer must not light it, so the order of these two
    // calls is the case under test.
    gun.ToggleLaserPointerEnabledOverride(false);
    gun.ToggleLaserPointerEnabled(true);
    EXPECT_FALSE(gun.LaserPointer()->Settings().emissionEnabled) << "the override holds";
    // Restored, so that the darkness after the throw is due to the throw and not to the override.
    gun.ToggleLaserPointerEnabledOverride(true);

    gun.ThrowUp();
    gun.ToggleLaserEnabled(true);
    EXPECT_FALSE(gun.Laser()->Owner().ActiveSelf()) << "a thrown gun shows no line";
    EXPECT_FALSE(gun.LaserPointer()->Settings().emissionEnabled);
}

TEST_F(AttributeWeaponControllerTest, TheAimShownEndsTheLineThereAndTheGlowJustInFrontOfIt)
{
    AttributeWeaponController& gun = Gun();
    // The quarter turn makes the gun face along x, and the offset keeps its space apart from the
    // world's. An end point stored without conversion would then land in the wrong place.
    gun.GetTransform().SetPositionAndRotation({2, 1, 0}, Engine::Math::AngleAxis(90, {0, 1, 0}));
    Frames(1);
    const glm::vec3 muzzle = gun.BulletPosition()->GetTransform().Position();
    const glm::vec3 aim = muzzle + glm::vec3(6, 0, 0);
    gun.ShowAimAt(aim);
    const Engine::Transform& line = gun.Laser()->GetTransform();
    EXPECT_LT(glm::distance(line.TransformPoint(gun.Laser()->GetPosition(1)), aim), 1e-4f)
        << "in the line's space";
    const glm::vec3 glow = gun.LaserPointer()->GetTransform().Position();
    // The distance alone would also fit a pointer behind the aim, so the next check settles on
    // which side it lies.
    EXPECT_NEAR(glm::distance(glow, aim), AttributeWeaponController::cPointerPullBack, 1e-4f);
    EXPECT_LT(glm::distance(glow, muzzle), glm::distance(aim, muzzle)) << "on the shooter's side";
    // The glow copies the line's end during a frame, not within ShowAimAt.
    Frames(1);
    EXPECT_EQ(gun.laserGlow->GetPosition(1), gun.Laser()->GetPosition(1)) << "the glow follows the line";
    // Aim and muzzle coincide, so there is no direction to normalise and the pointer has to stay
    // on the spot.
    gun.ShowAimAt(muzzle);
    EXPECT_LT(glm::distance(gun.LaserPointer()->GetTransform().Position(), muzzle), 1e-4f)
        << "nothing to pull back along";
}

TEST_F(AttributeWeaponControllerTest, ItsOwnersDeathTossesTheGunFreeAndGreysItOnce)
{
    StruckCharacter& owner = Character({0, 0, 3});
    Engine::GameObject& hand = world.CreateObject("Hand");
    hand.GetTransform().SetParent(&owner.GetTransform(), false);
    hand.GetTransform().SetLocalPosition({0.3f, 1.2f, 0.2f});
    Engine::LoadErrors errors;
    owner.attributeWeaponControllerPrefab = resources->Template("Templates/Weapons/Gun", errors);
    owner.weaponAttributeContainer = hand.GetRef();
    // The character creates its gun from the prefab as these frames run, so the prefab and the
    // hand must be set before them.
    Frames(2);
    AttributeWeaponController* gun = owner.AttributeWeaponController();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetTransform().Parent(), &hand.GetTransform());
    Engine::Rigidbody* body = gun->Owner().GetComponent<Engine::Rigidbody>();
    EXPECT_TRUE(body->IsKinematic()) << "it rides in the hand";
    EXPECT_FALSE(body->DetectCollisions());
    auto& main = *gun->meshRenderers[0];
    const Engine::MaterialPtr authored = main.SharedMaterials().front();
    // A copy, taken before the death, to show later that the shared material itself was not
    // recoloured.
    const Engine::Color authoredColor = authored->GetColor();

    const float heldAt = gun->GetTransform().Position().y;
    owner.Die();
    // These changes are checked without running a frame, so letting go must happen within Die
    // itself.
    EXPECT_EQ(gun->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->DetectCollisions());
    EXPECT_FALSE(gun->Laser()->Owner().ActiveSelf());
    // 0.1 s, early enough that the toss is still above the height it was held at.
    Frames(6);
    EXPECT_GT(gun->GetTransform().Position().y, heldAt) << "tossed upward";
    Frames(20);
    // Read again because the renderer now holds a different material. Recolouring the authored one
    // would grey each gun that shares it.
    const Engine::MaterialPtr grey = main.SharedMaterials().front();
    EXPECT_NE(grey, authored);
    ExpectColor(grey->GetColor(), settings->gunRecolorEnd, "recoloured");
    EXPECT_EQ(grey->MainTexture(), nullptr);
    EXPECT_EQ(gun->meshRenderers[1]->SharedMaterials().front(), grey) << "every part the same grey";
    ExpectColor(authored->GetColor(), Vec(authoredColor), "the authored material is untouched");

    // The tumble ends on the ground, not through it.
    Frames(240);
    // After 4 s a gun that passed through the ground would be far below this; the margin allows
    // for its shape and resting pose.
    EXPECT_GT(gun->GetTransform().Position().y, -0.5f);
}

TEST_F(AttributeWeaponControllerTest, TheLastBulletIsGoneOnceItStruckOrWasDestroyed)
{
    AttributeWeaponController& gun = Gun();
    gun.GetTransform().SetPosition({0, 1, -4});
    Frames(1);
    gun.Fire(AimAlongZ(gun));
    DefaultNamespace::BulletController* first = gun.LastBullet();
    ASSERT_NE(first, nullptr);
    first->Destruct();
    // Asked in the same frame as Destruct, when the object may still exist, so the gun must look
    // at the bullet's state and not just at its existence.
    EXPECT_EQ(gun.LastBullet(), nullptr) << "gone at once, not only at the end of the frame";

    // More than the 90 frames of reload, so the gun is ready for its second shot.
    Frames(100);
    gun.Fire(AimAlongZ(gun));
    ASSERT_NE(gun.LastBullet(), nullptr);
    // Destroys the bullet's object without Destruct, the other way for it to vanish; the gun must
    // notice once the frame has ended.
    world.Destroy(gun.LastBullet()->Owner());
    Frames(1);
    EXPECT_EQ(gun.LastBullet(), nullptr);
}

TEST_F(AttributeWeaponControllerTest, AShotFromAHandNamesItsShooterSoItsBulletPassesThroughIt)
{
    StruckCharacter& owner = Character({0, 0, 0}, 0.3f, "Shooter");
    Engine::LoadErrors errors;
    owner.attributeWeaponControllerPrefab = resources->Template("Templates/Weapons/Gun", errors);
    Frames(2);
    AttributeWeaponController* gun = owner.AttributeWeaponController();
    ASSERT_NE(gun, nullptr);
    // At z -1 and firing along +z, the bullet has to cross its owner's body at z 0, so an empty
    // strike list really shows that it passed through.
    gun->GetTransform().SetLocalPosition({0, 1, -1}); // behind its own body: the shot crosses it
    gun->Fire(AimAlongZ(*gun));
    ASSERT_NE(gun->LastBullet(), nullptr);
    EXPECT_EQ(gun->LastBullet()->Shooter(), &owner);
    Frames(30);
    EXPECT_TRUE(owner.strikes.empty());
}

TEST_F(AttributeWeaponControllerTest, APointBlankShotStrikesThePlayerOnceHoweverManyCollidersLieOnIt)
{
    DefaultNamespace::HumanPlayerController& self = Spawn({0, 0, 0});
    // A second collider of the player on the line of fire (a bag on the
    // back), so one ray crosses two of its colliders.
    Engine::GameObject& bag = world.CreateObject("Bag");
    bag.SetLayer(self.Owner().Layer());
    bag.GetTransform().SetParent(&self.GetTransform(), false);
    // Puts the bag at z -0.55 to -0.35, behind the body but ahead of the eye at z -1.2, so the ray
    // meets both.
    bag.GetTransform().SetLocalPosition({0, 1.1f, -0.45f});
    bag.AddComponent<Engine::BoxCollider>()->SetSize({0.4f, 0.5f, 0.2f});
    Frames(2);

    AttributeWeaponController& gun = Gun();
    gun.GetTransform().SetPosition({0, 1.1f, 0.8f});
    Frames(1);
    const glm::vec3 eye{0, 1.1f, -1.2f};
    std::vector<Engine::PhysicsSystem::Hit> crossed;
    // Confirms the setup with the mask for humans over the 2 units from eye to gun; with a single
    // collider the test would pass without proving anything.
    physics->RaycastAll(eye, {0, 0, 1}, 2.0f, crossed, settings->shootOnlyHumanMask.bits,
                        Engine::EQueryTriggers::Ignore);
    ASSERT_GE(crossed.size(), 2u) << "the case needs two of the player's colliders on the ray";

    // The shield makes repeated strikes visible: one strike is absorbed once and leaves the player
    // alive, while more would raise the count or kill him.
    self.SetHasShield(true);
    int absorbed = 0;
    Engine::ScopedConnection connection = self.hitShield.Subscribe([&] { ++absorbed; });
    gun.Fire(AimAlongZ(gun));
    DefaultNamespace::BulletController* bullet = gun.LastBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(gun.TryHitHumanPlayerIfTooClose(eye, bullet));
    EXPECT_EQ(absorbed, 1);
    EXPECT_FALSE(self.IsDead()) << "the shield takes the one hit of the one shot";
    // The close hit uses the bullet up, so it cannot go on to strike again.
    EXPECT_TRUE(bullet->IsDestructed());

    // Nobody between the eye and the muzzle: the bullet flies on.
    Frames(100);
    // Gun and eye both move 3 to the side, which leaves the player off the line between them.
    gun.GetTransform().SetPosition({3, 1.1f, 0.8f});
    gun.Fire(AimAlongZ(gun));
    EXPECT_FALSE(gun.TryHitHumanPlayerIfTooClose({3, 1.1f, -1.2f}, gun.LastBullet()));
    // LastBullet gives null for a spent bullet, so a result here shows the miss did not consume
    // it.
    EXPECT_NE(gun.LastBullet(), nullptr);
}

TEST(WeaponTemplateTest, TheValidatorNamesTheFileOfAGunWithoutMuzzleOrLaserAndPassesTheShippedOnes)
{
    namespace fs = std::filesystem;
    // A root of its own, named by process id, holds just the two broken templates, so the reports
    // can come from nothing else.
    const fs::path root = fs::temp_directory_path() / ("vl-weapons-" + std::to_string(::getpid()));
    fs::create_directories(root / "Templates");
    std::ofstream(root / "Templates/BrokenGun.json") << R"({"kind": "template", "root": {
        "name": "Broken Gun", "components": [ {"type": "AttributeWeaponController"} ]}})";
    std::ofstream(root / "Templates/BrokenBullet.json") << R"({"kind": "template", "root": {
        "name": "Broken Bullet", "components": [ {"type": "BulletController"} ]}})";

    // No paths are listed, and both files must still be reported.
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root.string(), {});
    // Removed before the checks, so the folder goes even when one of them fails; the errors are
    // already in memory.
    fs::remove_all(root);
    std::string text;
    for (const Engine::LoadError& error : errors)
        text += error.Text() + "\n";
    // One broken gun must yield all four of its messages, so the validator may not stop at the
    // first fault it finds.
    for (const char* expected : {"BrokenGun.json: \"Broken Gun\": the gun has no BulletPosition",
                                 "BrokenGun.json: \"Broken Gun\": the gun has no Laser",
                                 "BrokenGun.json: \"Broken Gun\": the gun has no Rigidbody",
                                 "BrokenGun.json: \"Broken Gun\": the gun lists no meshRenderers",
                                 "BrokenBullet.json: \"Broken Bullet\": the bullet has no RaycastPoint"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;

    const std::string assets = VL_SOURCE_DIR "/assets";
    const Engine::LoadErrors shipped = Engine::AssetValidator::Validate(
        assets, {assets + "/Templates/Weapons", assets + "/Templates/Effects"});
    // A single error here fails the test with its own text; an empty list is the pass.
    for (const Engine::LoadError& error : shipped)
        ADD_FAILURE() << error.Text();
}

} // namespace
} // namespace WeaponTests
