/*
 * Puts a player character through spawning, dying, impacts, cover, crouching and reach probing in
 * a world with working physics, animation and tweens. The fixture writes a character template into
 * a temporary folder; Spawn loads it through Resources, instantiates it through the container and
 * runs two frames so its components have started. Tests then call the character or its capsule
 * controller, step frames where time has to pass, and read back velocities, materials and scales.
 * The settings object is shared by fixture and container, so a test tunes a character by writing
 * to it before the call that depends on it.
 */
#include "game/Player/PlayerController.h"
#include "game/Player/ColliderController.h"

#include "game/Session/Settings.h"
#include "library/Miscellaneous/Controller/OverlapSphereController.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

namespace
{

using DefaultNamespace::ColliderController;
using DefaultNamespace::PlayerController;
using LibraryOrlix::Miscellaneous::Controller::OverlapSphereController;

// A character as its template builds one — root with the main body, the
// capsule on a child with its controller, the rig with its ragdoll, the
// animator — instantiated through a context that holds the settings, the
// tweens and the physics, on flat ground.
class PlayerControllerTest : public testing::Test
{
protected:
    PlayerControllerTest()
    {
        namespace fs = std::filesystem;
        // The folders must exist first: copy_file and ofstream do not create missing parents, and
        // an ofstream that cannot open its file drops the text without an error.
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "Characters");
        fs::create_directories(root / "Animation/Player");
        const fs::path assets = fs::path(VL_SOURCE_DIR) / "assets";
        // Overwriting lets a run succeed even when an earlier one with the same process id left
        // its folder behind.
        fs::copy_file(assets / "Characters/Humanoid.json", root / "Characters/Humanoid.json",
                      fs::copy_options::overwrite_existing);
        fs::copy(assets / "Animation/Player", root / "Animation/Player",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the template is complete on disk before Spawn reads it. The "capsule" reference resolves
        // to the child with that id, which is how the character reaches its ColliderController.
        std::ofstream(root / "Templates/Character.json") << R"({"kind": "template", "root": {
            "id": "root", "name": "Character",
            "components": [
              {"type": "Rigidbody", "fields": {"mass": 70, "freezeRotationX": true, "freezeRotationZ": true}},
              {"type": "CharacterVisual", "fields": {"rig": "Characters/Humanoid", "skin": 1}},
              {"type": "Animator", "fields": {"controller": "Animation/Player/Player"}},
              {"type": "PlayerController", "fields": {"colliderController": {"ref": "capsule"}}}],
            "children": [
              {"id": "capsule", "name": "Capsule", "components": [
                {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
                {"type": "ColliderController"}]}]}})";

        // With a fixed step the tests can count time in frames: Frames(15) is 15 x 0.02 = 0.3 s,
        // whatever the speed of the machine.
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetPhysics(physics.get());
        runtime.SetTweens(tweens.get());
        runtime.SetAnimation(&animation);
        settings->enemyDeadColor = {0.2f, 0.2f, 0.2f, 1.0f};
        settings->playerDieRecolorDuration = 0.2f;
        // The bindings have to be in place before the first Instantiate, since the character's
        // components get their settings, tweens and physics from this context.
        context.BindInstance(settings);
        context.BindInstance(tweens);
        context.BindInstance(physics);
        Engine::GameObject& ground = world.CreateObject("Ground");
        // A box 2 high centred at y = -1 has its top at y = 0. The capsule, 1.8 high and centred
        // at 0.9, has its bottom there too, so a character spawned at y = 0 stands on the ground.
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<Engine::BoxCollider>()->SetSize({100, 2, 100});
    }
    ~PlayerControllerTest() override { std::filesystem::remove_all(root); }

    // Loads the template anew on each call and returns a reference to a component that the world
    // owns. The position is set before the frames run, so Start already sees the character in its
    // place.
    PlayerController& Spawn(glm::vec3 at = {0, 0, 0})
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources.Template("Templates/Character", errors);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list. ASSERT_TRUE cannot be used here because it returns without a value.
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* character = context.Instantiate(*original);
        character->GetTransform().SetPosition(at);
        Frames(2); // Start runs at the next frame
        return *character->GetComponent<PlayerController>();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    // The process id keeps test programs running side by side out of each other's folders.
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("player_controller_" + std::to_string(::getpid()));
    // Declaration order matters from here on: world refers into runtime, while physics, animation,
    // resources and context are built from world, and resources also needs root. Moving one above
    // what it is built from would use an object that does not exist yet.
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::PhysicsSystem> physics = std::make_shared<Engine::PhysicsSystem>(world);
    Engine::AnimationSystem animation{world};
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::shared_ptr<DefaultNamespace::Settings> settings = std::make_shared<DefaultNamespace::Settings>();
    Engine::Resources resources{world, root.string()};
    Engine::Container context{world, "Level"};
};

TEST_F(PlayerControllerTest, StartsAnimatedWithItsSkinItsLimbsInBoneOrderAndNoMaterialCopy)
{
    PlayerController& character = Spawn();
    ASSERT_NE(character.SkinnedMesh(), nullptr);
    EXPECT_EQ(character.SkinnedMesh(),
              character.Owner().GetComponent<Engine::CharacterVisual>()->ActiveRigSkin())
        << "the visible skin, not the first one built";
    EXPECT_EQ(character.SharedMaterial(), character.SkinnedMesh()->SharedMaterial());
    auto* ragdoll = character.Owner().GetComponent<Engine::CharacterVisual>()->GetRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_EQ(static_cast<int>(character.BodyParts().size()), ragdoll->LimbCount());
    // Strictly rising indices rule out duplicates as well as disorder; together with the equal
    // count above, each limb of the ragdoll has one body part.
    for (std::size_t i = 1; i < character.BodyParts().size(); ++i)
        EXPECT_LT(character.BodyParts()[i - 1].limb, character.BodyParts()[i].limb) << "skeleton order";
    EXPECT_FALSE(ragdoll->IsSimulated());
    EXPECT_TRUE(character.GetAnimator()->IsEnabled());
    EXPECT_TRUE(character.GetColliderController()->Owner().ActiveSelf());
}

TEST_F(PlayerControllerTest, EveryColliderOfACharacterLeadsBackToIt)
{
    PlayerController& first = Spawn({0, 0, 0});
    PlayerController& second = Spawn({3, 0, 0});
    EXPECT_EQ(PlayerController::GetFromCollider(first.GetColliderController()->Capsule()), &first);
    for (const DefaultNamespace::BodyPartModel& part : second.BodyParts())
        EXPECT_EQ(PlayerController::GetFromCollider(part.collider.Get()), &second);
    // Dying switches the capsule off and hands the body to the ragdoll, so the lookup is repeated
    // after 5 frames (0.1 s) of simulation, on a limb that physics is now moving.
    second.Die();
    Frames(5);
    EXPECT_EQ(PlayerController::GetFromCollider(second.BodyParts().front().collider.Get()), &second)
        << "a ragdolled limb still answers for its character";
    EXPECT_EQ(PlayerController::GetFromCollider(nullptr), nullptr);
    auto* ground = world.FindObjectOfType<Engine::BoxCollider>();
    EXPECT_EQ(PlayerController::GetFromCollider(ground), nullptr);
}

TEST_F(PlayerControllerTest, DyingRagdollsAndTintsACopyOnceAndTheAuthoredMaterialStays)
{
    PlayerController& character = Spawn();
    const Engine::MaterialPtr authored = character.SharedMaterial();
    // The colour is stored by value before the death, so a tint applied to the shared material by
    // mistake would show up in the comparison below.
    const Engine::Color authoredColour = authored->GetColor(Engine::Material::ColorId());
    character.Die();
    EXPECT_TRUE(character.IsDead());
    EXPECT_FALSE(character.GetAnimator()->IsEnabled());
    EXPECT_FALSE(character.GetColliderController()->Owner().ActiveSelf()) << "the capsule goes away";
    EXPECT_TRUE(character.Body()->IsKinematic());
    // No frame has run since Die, so the copy and its assignment to the skin must come from the
    // call itself; only the colour change is left to the tween.
    const Engine::MaterialPtr copy = character.InstantiatedMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, authored);
    EXPECT_EQ(character.SkinnedMesh()->SharedMaterial(), copy);
    // 15 frames make 0.3 s, which outlasts the 0.2 s recolour, so the tint has arrived at its
    // final value of 0.2.
    Frames(15);
    const Engine::Color tinted = copy->GetColor(Engine::Material::ColorId());
    EXPECT_NEAR(tinted.r, 0.2f, 1e-3f);
    EXPECT_NEAR(copy->GetColor(Engine::Material::EmissionColorId()).r, 0.0f, 1e-3f);
    EXPECT_EQ(authored->GetColor(Engine::Material::ColorId()), authoredColour) << "never modified";

    character.Die(); // a second death changes nothing
    EXPECT_EQ(character.InstantiatedMaterial(), copy);
    EXPECT_EQ(copy->GetColor(Engine::Material::ColorId()), tinted);
}

TEST_F(PlayerControllerTest, AnImpactShovesEveryLimbAndKicksTheOneNearestTheHit)
{
    PlayerController& character = Spawn();
    const DefaultNamespace::BodyPartModel* head = nullptr;
    for (const auto& part : character.BodyParts())
        if (part.ragdoll->Limb(part.limb)->Name() == "Head")
            head = &part;
    ASSERT_NE(head, nullptr);
    // The hit point is the centre of the head's own collider, which makes the head the limb
    // nearest to the hit.
    const glm::vec3 headPoint = head->collider->Bounds().Centre();
    character.EnableRagdollAndDoImpact(headPoint, {0, 0, 2}, 10.0f, 400.0f);
    Engine::PhysicsWorld& bodies = physics->GetPhysicsWorld();
    // Only a speed above zero can replace these starting values. If no limb moved along +z,
    // fastestLimb would stay -1 and the comparison with the head would fail.
    float fastest = 0.0f;
    int fastestLimb = -1;
    for (const auto& part : character.BodyParts())
    {
        const float speed = bodies.GetVelocity(part.ragdoll->LimbBody(part.limb)).z;
        EXPECT_GT(speed, 0.0f) << "every limb is shoved along the hit";
        if (speed > fastest)
            fastest = speed, fastestLimb = part.limb;
    }
    EXPECT_EQ(fastestLimb, head->limb) << "the struck limb takes the kick";

    // A zero direction has no length to divide by: normalising it plainly gives 0 / 0, and a NaN
    // velocity would spread through the simulation. A fresh character is used because the first
    // one is already a ragdoll.
    PlayerController& still = Spawn({5, 0, 0});
    still.EnableRagdollAndDoImpact(headPoint, {0, 0, 0}, 10.0f, 400.0f);
    for (const auto& part : still.BodyParts())
        EXPECT_TRUE(std::isfinite(bodies.GetVelocity(part.ragdoll->LimbBody(part.limb)).z))
            << "no direction: no impulse, no NaN";
}

TEST_F(PlayerControllerTest, TheCapsuleShrinksOncePerStateAndStandsBackUp)
{
    settings->coverColliderHeightMultiplier = 0.5f;
    settings->crouchColliderHeightMultiplier = 0.8f;
    ColliderController& capsule = *Spawn().GetColliderController();
    const float standing = capsule.GetTransform().LocalScale().y;
    capsule.Cover();
    // The repeated call shows that the multiplier applies to the standing height and does not
    // compound: the scale stays at 0.5 of standing, where multiplying twice would give 0.25.
    capsule.Cover();
    EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing * 0.5f);
    // Standing up in between returns to full height, so the crouch is measured from standing: 0.8
    // of it, not 0.8 x 0.5 = 0.4.
    capsule.Stand();
    capsule.Crouch();
    EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing * 0.8f);
    EXPECT_EQ(capsule.GetTransform().LocalScale().x, 1.0f) << "width never changes";
    capsule.Stand();
    EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing);
}

// A hand-edited tuning file with a zero, negative or non-finite height
// multiplier must not flatten, invert or poison the capsule: it keeps its
// standing height.
TEST_F(PlayerControllerTest, ABrokenHeightMultiplierLeavesTheCapsuleStanding)
{
    // A check for values of zero or less would not catch the last two: NaN compares false with
    // everything, and infinity is greater than zero. Each pass spawns a character of its own, so
    // no scale carries over from the value before.
    for (float broken :
         {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(broken);
        settings->coverColliderHeightMultiplier = broken;
        settings->crouchColliderHeightMultiplier = broken;
        ColliderController& capsule = *Spawn().GetColliderController();
        const float standing = capsule.GetTransform().LocalScale().y;
        capsule.Cover();
        // The state still changes to Cover; only the height change is skipped.
        EXPECT_EQ(capsule.State(), ColliderController::States::Cover);
        EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing);
        capsule.Stand();
        capsule.Crouch();
        EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing);
        capsule.Stand();
        EXPECT_FLOAT_EQ(capsule.GetTransform().LocalScale().y, standing);
    }
}

TEST_F(PlayerControllerTest, AReachProbeFindsTheCharactersColliderWithinItsRadius)
{
    PlayerController& character = Spawn({0, 0, 0});
    Engine::GameObject& probeObject = world.CreateObject("Fist");
    // The sphere reaches from x = 0.6 back to 0.3, and the capsule's side is at 0.35, so they
    // overlap by 0.05. At y = 1.0 its lowest point is 0.7, clear of the ground.
    probeObject.GetTransform().SetPosition({0.6f, 1.0f, 0});
    auto* probe = probeObject.AddComponent<OverlapSphereController>();
    probe->radius = 0.3f;
    // This object is created directly in the world, not through context.Instantiate, so its
    // component has to be injected by hand.
    context.InjectComponent(*probe);
    Frames(1);
    bool found = false;
    for (Engine::Collider* collider : probe->Check())
        found = found || PlayerController::GetFromCollider(collider) == &character;
    EXPECT_TRUE(found);
    // At x = 3 the sphere is far from the character, and its lowest point at y = 0.9 is above the
    // ground, so the result must be completely empty.
    probe->radius = 0.1f;
    probeObject.GetTransform().SetPosition({3, 1, 0});
    EXPECT_TRUE(probe->Check().empty());
}

} // namespace
