/*
 * Builds characters from the humanoid rig and the player's animator controller and checks them
 * through animation, physics and ragdoll, without drawing anything. The fixture loads both assets,
 * MakeCharacter assembles a character from them, and Frames steps the runtime so that the animator
 * poses the bones and the physics bodies follow. A test hands the bones to the ragdoll by
 * switching the animator off and then simulating; the bodies lead from there. Small recording
 * components catch animation events and contacts so they can be asserted afterwards. The last two
 * tests need no fixture: they parse broken rig descriptions and build a rig too large for one
 * skinned mesh.
 */
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/app/Runtime.h"
#include "engine/content/Resources.h"
#include "engine/core/Assert.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/rig/RigAssets.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/RigSkin.h"
#include "tests/support/LogCapture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Sits on the same object as the Animator and records the events its clips raise, so a test can
// count them after the frames have run.
class MeleeRelay final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(MeleeRelay)
public:
    std::vector<std::string> limbs;
    int slomos = 0;
    // The argument is copied into a string, since a view need not outlive the call. Events with
    // other names are ignored.
    void OnAnimationEvent(std::string_view function, std::string_view argument, bool) override
    {
        if (function == "OnMelee")
            limbs.emplace_back(argument);
        else if (function == "OnSlomo")
            ++slomos;
    }
};

// What a game's character component stands for: found above a collider.
class CharacterMark final : public Engine::Component
{
    VL_COMPONENT(CharacterMark)
};

// Whatever touches it, mapped to the character it belongs to.
class TouchLog final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(TouchLog)
public:
    std::vector<CharacterMark*> triggeredBy;
    std::vector<CharacterMark*> struckBy;
    // Goes from the collider to the object its body belongs to, then up the parents to the mark. A
    // limb and the character's capsule therefore give the same answer; a null collider or one
    // without a body object gives null.
    static CharacterMark* CharacterOf(const Engine::Collider* collider)
    {
        Engine::GameObject* body = collider ? Engine::RagdollLimb::BodyObjectOf(*collider) : nullptr;
        return body ? body->GetComponentInParent<CharacterMark>() : nullptr;
    }
    // Colliders that are not limbs are left out: the ground touches the pad of the falling test
    // and would otherwise appear as an entry without a character.
    void OnTriggerEnter(Engine::Collider& other) override
    {
        if (dynamic_cast<Engine::RagdollLimb*>(&other))
            triggeredBy.push_back(CharacterOf(&other));
    }
    void OnCollisionEnter(const Engine::Collision& collision) override
    {
        if (dynamic_cast<Engine::RagdollLimb*>(collision.collider))
            struckBy.push_back(CharacterOf(collision.collider));
    }
};

// The authored player: the rig and the controller from assets/, in a
// runtime with animation and physics.
class RigTest : public ::testing::Test
{
protected:
    // Given both as the fixed frame delta and to RunFrame, so the frame counts in the tests
    // convert directly: 50 frames are one second.
    static constexpr float cFrame = 1.0f / 50.0f;

    // The systems are attached before any object is made, and the asset types are registered
    // before the first load asks for them. A failed load ends SetUp at its ASSERT with the
    // loader's message.
    void SetUp() override
    {
        runtime.GetTime().SetFixedFrameDelta(cFrame);
        runtime.SetAnimation(&animation);
        runtime.SetPhysics(&physics);
        Engine::RegisterAnimationAssets(resources);
        Engine::RegisterRigAssets(resources);
        std::string error;
        // LoadAsset returns an untyped pointer for the TypeId it is given. The static cast is
        // unchecked, so its type and the TypeId must be changed together.
        rig = std::static_pointer_cast<const Engine::RigDefinition>(
            resources.LoadAsset(Engine::TypeId::Of<Engine::RigDefinition>(), "Characters/Humanoid", error));
        ASSERT_TRUE(rig) << error;
        controller = std::static_pointer_cast<const Engine::AnimatorController>(resources.LoadAsset(
            Engine::TypeId::Of<Engine::AnimatorController>(), "Animation/Player/Player", error));
        ASSERT_TRUE(controller) << error;

        // Has to stay the first object created: the falling-ragdoll test finds the ground as the
        // world's first root. The box is 1 m high and centred at -0.5, which puts its top at y =
        // 0.
        Engine::GameObject& ground = world().CreateObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    }

    Engine::World& world() { return runtime.GetWorld(); }

    // Builds the rig under a new object, fills the caller's instance with the bones, nodes and
    // skins, and adds the event recorder and the animator. The ragdoll is optional, as tests of
    // looks or animation have no use for it.
    Engine::GameObject& MakeCharacter(Engine::RigInstance& instance, bool withRagdoll)
    {
        // Made on first use because the rig is loaded in SetUp, after the members are constructed.
        // Later characters of the same test reuse the builder.
        if (!mBuilder)
            mBuilder = std::make_unique<Engine::RigBuilder>(rig);
        Engine::GameObject& character = world().CreateObject("Player");
        instance = mBuilder->Build(character, 0);
        character.AddComponent<MeleeRelay>();
        character.AddComponent<Engine::Animator>(controller);
        if (withRagdoll)
        {
            // Limbs are listed in the order of RagdollBones, so limb i is that list's entry i, not
            // bone i of the skeleton.
            std::vector<Engine::Ref<Engine::GameObject>> limbs;
            for (int bone : rig->RagdollBones())
                limbs.push_back(instance.bones[static_cast<std::size_t>(bone)]);
            // The ragdoll gets its own copy of the settings, held by a shared pointer, so it does
            // not depend on the lifetime of the rig.
            character.AddComponent<Engine::Ragdoll>(
                std::make_shared<const Engine::RagdollSettings>(rig->Ragdoll()), limbs);
        }
        return character;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(cFrame);
    }

    // Must stay the first of these members: the animation, physics and resources below take its
    // world when they are constructed, and members are destroyed in reverse order, so they go
    // before the world does.
    Engine::Runtime runtime;
    Engine::AnimationSystem animation{runtime.GetWorld()};
    Engine::PhysicsSystem physics{runtime.GetWorld()};
    Engine::Resources resources{runtime.GetWorld(), std::string(VL_SOURCE_DIR) + "/assets"};
    Engine::RigDefinitionPtr rig;
    Engine::AnimatorControllerPtr controller;
    std::unique_ptr<Engine::RigBuilder> mBuilder;
};

// Checks the built humanoid against the data the game pairs it with, then that one material and
// one active object decide what is seen of a skin.
TEST_F(RigTest, HumanoidHasItsBonesNodesAndOneActiveSkin)
{
    Engine::RigInstance instance;
    MakeCharacter(instance, false);
    EXPECT_EQ(instance.bones.size(), 18u);
    for (const char* node : {"LeftHandPoint", "RightHandPoint", "LeftFootPoint", "RightFootPoint", "Eye",
                             "AimTarget", "WeaponHand"})
        EXPECT_NE(rig->nodes.end(), std::find_if(rig->nodes.begin(), rig->nodes.end(),
                                                 [&](const Engine::RigNode& n) { return n.name == node; }))
            << node;
    // One skin per character of the career's catalogue, in its order, then
    // the opponents' look, which no player can select.
    std::string error;
    const auto catalogue = resources.Text("Career/CharactersData", ".xml", error);
    ASSERT_TRUE(catalogue) << error;
    std::size_t characters = 0;
    // The space after the tag name keeps a list tag such as "<Characters>" from being counted.
    // Searching from at + 1 moves past the match just found, so the loop ends.
    for (std::size_t at = catalogue->find("<Character "); at != std::string::npos;
         at = catalogue->find("<Character ", at + 1))
        ++characters;
    ASSERT_EQ(characters, 4u);
    // Four characters in the catalogue and the guard make five skins. A character added to one
    // side without the other fails here.
    ASSERT_EQ(instance.skins.size(), characters + 1);
    EXPECT_EQ(instance.skins.back()->Owner().Name(), "Skin Guard");
    // Every material of every skin carries the emission the hit flashes tween.
    const Engine::PropertyId emission = Engine::Material::EmissionColorId();
    for (const auto& skin : instance.skins)
    {
        EXPECT_TRUE(skin->SharedMaterial()->HasProperty(emission));
        for (const auto& accessory : skin->accessories)
            EXPECT_TRUE(accessory->SharedMaterial()->HasProperty(emission));
    }
    EXPECT_TRUE(instance.skins[0]->Owner().ActiveSelf());
    EXPECT_FALSE(instance.skins[1]->Owner().ActiveSelf());
    // The body is one skinned mesh on the skin's object, following the
    // bones; one material for the whole body, so tinting it tints it all.
    const Engine::MaterialPtr body = instance.skins[0]->SharedMaterial();
    ASSERT_TRUE(body);
    for (const auto& skin : instance.skins)
    {
        ASSERT_TRUE(skin->body.Get());
        EXPECT_TRUE(skin->bodySegments.empty());
        // The body mesh lives on the skin's own object, so switching that object on or off takes
        // the body with it, as checked at the end of this test.
        EXPECT_EQ(&skin->body->Owner(), &skin->Owner());
        EXPECT_EQ(skin->body->bones.size(), instance.bones.size());
    }
    EXPECT_EQ(instance.skins[0]->body->SharedMaterial(), body);
    EXPECT_TRUE(instance.skins[0]->body->IsActiveAndEnabled());
    EXPECT_FALSE(instance.skins[1]->body->IsActiveAndEnabled());
    // A duplicate is tinted in the game's manner, leaving the shared material alone. Setting it on
    // the skin must reach the body's renderer as well.
    const Engine::MaterialPtr tint = body->Duplicate();
    instance.skins[0]->SetSharedMaterial(tint);
    EXPECT_EQ(instance.skins[0]->body->SharedMaterial(), tint);

    // Switching skins the way the game does: one object per skin.
    instance.skins[0]->Owner().SetActive(false);
    instance.skins[1]->Owner().SetActive(true);
    EXPECT_FALSE(instance.skins[0]->body->IsActiveAndEnabled());
    EXPECT_TRUE(instance.skins[1]->body->IsActiveAndEnabled());
    // Accessories hang elsewhere than the body may suggest, so their visibility is checked through
    // the whole hierarchy and not by their own flag.
    EXPECT_TRUE(instance.skins[1]->accessories[0]->Owner().IsActiveInHierarchy());
}

// The merged body's levels: the full one, about 500 triangles for the game
// camera at Medium, a coarser one far away; every level with every bone
// that has a segment, each part in its bone's space.
TEST_F(RigTest, MergedBodyLevelsOfDetailKeepEveryBone)
{
    Engine::RigInstance instance;
    MakeCharacter(instance, false);
    const std::vector<Engine::MeshPtr>& lods = instance.skins[0]->body->lods;
    ASSERT_EQ(lods.size(), 3u);
    // Larger than any triangle count expected here, so the first level passes the comparison and
    // the others are measured against the one before.
    std::size_t previous = 1u << 30;
    for (const Engine::MeshPtr& lod : lods)
    {
        EXPECT_LT(lod->TriangleCount(), previous) << lod->Name();
        previous = lod->TriangleCount();
        // A coarser level may drop triangles but not a bone's part; otherwise a limb would vanish
        // as the character moves away.
        EXPECT_EQ(lod->BoneParts().size(), lods[0]->BoneParts().size()) << lod->Name();
    }
    EXPECT_GE(lods[1]->TriangleCount(), 400u);
    EXPECT_LE(lods[1]->TriangleCount(), 600u);
    // The head's part sits around the head bone's origin, in its space.
    const int head = rig->FindBone("Head");
    const auto part = std::find_if(lods[0]->BoneParts().begin(), lods[0]->BoneParts().end(),
                                   [&](const Engine::BonePart& p) { return p.bone == head; });
    ASSERT_NE(part, lods[0]->BoneParts().end());
    // In the bone's space the centre is near the origin. Had the part been left in the body's
    // space, it would sit at head height, well over 0.3 m away.
    EXPECT_LT(glm::length(part->bounds.Center()), 0.3f);
}

// Follows one punch from trigger to idle. The states and events last a few frames at most, so they
// are gathered while stepping and judged after the loop.
TEST_F(RigTest, PunchStrikesWithTheNamedHandAndHandsOverToIdle)
{
    Engine::RigInstance instance;
    Engine::GameObject& character = MakeCharacter(instance, false);
    auto* animator = character.GetComponent<Engine::Animator>();
    Frames(10);
    // Taken before the trigger as the reference for how far the hand travels. Nodes are addressed
    // by their index in the rig, so reordering them there changes which one is measured.
    const glm::vec3 idleHand = instance.nodes[1]->GetTransform().Position();
    animator->SetTrigger("melee2");
    float peakKick = 0.0f;
    bool sawTag = false, handedOver = false;
    glm::vec3 strikeHand{0.0f};
    auto* relay = character.GetComponent<MeleeRelay>();
    // 50 frames give the punch one second to start, strike and begin its return to idle.
    for (int i = 0; i < 50; ++i)
    {
        Frames(1);
        peakKick = std::max(peakKick, animator->GetFloat("kickVelocity"));
        // Once true it stays true, as the state is over before the loop ends. Frames in transition
        // are excluded, so the tag counts when the punch state is playing alone.
        sawTag |= !animator->IsInTransition() && animator->GetCurrentAnimatorStateInfo().IsTag("Punch 1");
        // Requires the punch to have been seen first, so a transition before it cannot pass for
        // the return to idle.
        handedOver |=
            sawTag && animator->IsInTransition() && animator->GetNextAnimatorStateInfo().IsName("Idle");
        // Zero means not yet taken. The event arrives during Frames(1), so the position is read in
        // the same pass, at the impact, and is not overwritten by later frames.
        if (relay->limbs.size() == 1 && strikeHand == glm::vec3(0.0f))
            strikeHand = instance.nodes[1]->GetTransform().Position();
    }
    ASSERT_EQ(relay->limbs.size(), 1u);
    EXPECT_EQ(relay->limbs[0], "RightHandPoint");
    EXPECT_EQ(relay->slomos, 1);
    EXPECT_TRUE(sawTag);
    EXPECT_TRUE(handedOver);
    EXPECT_GT(peakKick, 0.9f);
    EXPECT_GT(strikeHand.z - idleHand.z, 0.3f) << "the fist is out in front at the impact frame";
}

// Takes one ragdoll through its whole cycle: following the animation, simulated, switched off
// again, and handed back to the animator.
TEST_F(RigTest, RagdollTakesOverWithoutASnapAndKeepsItsLimbsJointed)
{
    Engine::RigInstance instance;
    Engine::GameObject& character = MakeCharacter(instance, true);
    auto* ragdoll = character.GetComponent<Engine::Ragdoll>();
    auto* animator = character.GetComponent<Engine::Animator>();
    animator->SetFloat("speed", 1.0f);
    Frames(30);
    ASSERT_TRUE(ragdoll->IsCreated());
    // Animated: the kinematic limbs follow the bones.
    const auto limbBodyGap = [&](int limb)
    {
        const Engine::Pose body = physics.GetPhysicsWorld().GetBodyPose(ragdoll->LimbBody(limb));
        return glm::distance(body.position, ragdoll->Limb(limb)->GetTransform().Position());
    };
    EXPECT_LT(limbBodyGap(3), 0.08f) << "one step behind at most";

    std::vector<glm::vec3> before;
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        before.push_back(ragdoll->Limb(i)->GetTransform().Position());
    // The animator goes off first; left on, it would keep posing the bones that the bodies are
    // about to move.
    animator->SetEnabled(false);
    ragdoll->SetSimulated(true);
    Frames(1);
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        EXPECT_LT(
            glm::distance(ragdoll->Limb(i)->GetTransform().Position(), before[static_cast<std::size_t>(i)]),
            0.05f)
            << "limb " << i << " snapped when the ragdoll took over";

    // Three seconds, enough for the body to fall and for a weak joint to drift apart.
    Frames(150);
    const Engine::RagdollSettings& settings = *ragdoll->Settings();
    EXPECT_LT(ragdoll->Limb(0)->GetTransform().Position().y, 0.5f) << "the body fell";
    // Starts at 1 because limb 0 is the root of the ragdoll and has no parent to be joined to.
    for (int i = 1; i < ragdoll->LimbCount(); ++i)
    {
        const int parent = settings.bones[static_cast<std::size_t>(i)].parent;
        const Engine::Transform& p = ragdoll->Limb(parent)->GetTransform();
        // The offset between the two rest positions, turned by the parent's present rotation,
        // gives the place where the joint should be now. With a parent at rest at height 1.0 and a
        // child at 1.3 the offset is (0, 0.3, 0); if the parent tips 90 degrees about x, the child
        // belongs 0.3 m along z from it.
        const glm::vec3 restOffset = settings.bones[static_cast<std::size_t>(i)].pose.position -
                                     settings.bones[static_cast<std::size_t>(parent)].pose.position;
        const glm::vec3 joint = p.Position() + p.Rotation() * restOffset;
        EXPECT_LT(glm::distance(joint, ragdoll->Limb(i)->GetTransform().Position()), 0.05f)
            << settings.bones[static_cast<std::size_t>(i)].name << " came off its joint";
    }

    // Off again: the bones stay where the bodies left them.
    std::vector<glm::vec3> fallen;
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        fallen.push_back(ragdoll->Limb(i)->GetTransform().Position());
    // The animator is still off, so nothing should write the bones in the next two frames and even
    // a tenth of a millimetre counts as movement.
    ragdoll->SetSimulated(false);
    Frames(2);
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        EXPECT_LT(
            glm::distance(ragdoll->Limb(i)->GetTransform().Position(), fallen[static_cast<std::size_t>(i)]),
            1e-4f);
    // The revive: the animator back on and rebound puts the default pose back.
    animator->SetEnabled(true);
    animator->Rebind();
    // 0.95 is the bone's default local height, which it can hardly have by chance after lying on
    // the ground.
    EXPECT_NEAR(instance.bones[1]->GetTransform().LocalPosition().y, 0.95f, 1e-4f);
}

// A runner switched to a ragdoll mid-stride goes down at once, carrying the
// stride's motion (the legs' swing, the body's lean), instead of standing
// stiff on the spot while gravity slowly finds a joint to fold.
TEST_F(RigTest, RagdollFromARunCarriesTheLimbsMotionAndSagsAtOnce)
{
    Engine::RigInstance instance;
    Engine::GameObject& character = MakeCharacter(instance, true);
    auto* ragdoll = character.GetComponent<Engine::Ragdoll>();
    auto* animator = character.GetComponent<Engine::Animator>();
    animator->SetFloat("speed", 1.0f);
    // The runner moves as the game moves it: the root travels forward.
    const glm::vec3 runVelocity{0.0f, 0.0f, 4.0f};
    for (int i = 0; i < 40; ++i)
    {
        // Moves the root 4 m/s * 0.02 s = 0.08 m before each frame, so 40 frames cover 3.2 m. The
        // limbs get their forward speed from this, as the animation is played on a root that the
        // test moves.
        character.GetTransform().SetPosition(character.GetTransform().Position() + runVelocity * cFrame);
        Frames(1);
    }
    const Engine::RagdollSettings& settings = *ragdoll->Settings();
    int head = -1;
    // Settings and limbs share their index, so the name found in the settings gives the limb.
    // Without a match head stays -1 and the ASSERT stops the test before it is used as an index.
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        if (settings.bones[static_cast<std::size_t>(i)].name == "Head")
            head = i;
    ASSERT_GE(head, 0);
    const float standing = ragdoll->Limb(head)->GetTransform().Position().y;
    const float startZ = ragdoll->Limb(0)->GetTransform().Position().z;

    animator->SetEnabled(false);
    ragdoll->SetSimulated(true);
    // The velocities are read before another frame runs, so they are those SetSimulated handed
    // over and owe nothing to gravity or contacts.
    Engine::PhysicsWorld& bodies = physics.GetPhysicsWorld();
    // The hips move on at the run's speed.
    EXPECT_NEAR(bodies.GetVelocity(ragdoll->LimbBody(0)).z, runVelocity.z, 1.0f);
    float fastestLimb = 0.0f;
    // Subtracting the run's velocity leaves the limb's own motion. If all limbs had merely been
    // given the run's speed, the largest remainder would be 0.
    for (int i = 0; i < ragdoll->LimbCount(); ++i)
        fastestLimb =
            std::max(fastestLimb, glm::length(bodies.GetVelocity(ragdoll->LimbBody(i)) - runVelocity));
    EXPECT_GT(fastestLimb, 0.5f) << "every limb started with the same velocity: the stride's swing is lost";

    Frames(12); // about a quarter of a second
    const float after = ragdoll->Limb(head)->GetTransform().Position().y;
    EXPECT_LT(after, standing - 0.15f) << "the head stayed up: " << standing << " -> " << after;
    // At 4 m/s the hips would cover 0.96 m in these 0.24 s; 0.4 m allows for the loss to contacts
    // and joints.
    EXPECT_GT(ragdoll->Limb(0)->GetTransform().Position().z - startZ, 0.4f) << "the body stopped dead";
}

// A character as the game builds one: a kinematic body at the root, the
// capsule on a child, the ragdoll on the bones.
struct Character
{
    // These are plain pointers into the world, which owns the object and its components; they must
    // not be used after the object is destroyed.
    Engine::GameObject* root;
    Engine::Ragdoll* ragdoll;
    Engine::CapsuleCollider* capsule;
    CharacterMark* mark;
};

// Follows one character from alive to ragdolled to revived and checks at each stage which collider
// a query meets and which character that collider leads to.
TEST_F(RigTest, LimbsAnswerAsCollidersOfTheirCharacter)
{
    Engine::RigInstance instance;
    Engine::GameObject& root = MakeCharacter(instance, true);
    Character c{&root, root.GetComponent<Engine::Ragdoll>(), nullptr, root.AddComponent<CharacterMark>()};
    // The capsule sits on a child without a body of its own, so it belongs to this one; that is
    // how CharacterOf gets from the capsule to the root.
    root.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Engine::GameObject& capsuleObject = world().CreateObject("Capsule", &root.GetTransform());
    c.capsule = capsuleObject.AddComponent<Engine::CapsuleCollider>();
    c.capsule->SetRadius(0.3f);
    c.capsule->SetHeight(1.8f);
    // Half the height of 1.8 m, so the capsule stands on the root's origin and reaches from 0 to
    // 1.8.
    c.capsule->SetCenter({0.0f, 0.9f, 0.0f});
    Frames(2);
    ASSERT_TRUE(c.ragdoll->IsCreated());
    Engine::PhysicsWorld& pw = physics.GetPhysicsWorld();
    for (int i = 0; i < c.ragdoll->LimbCount(); ++i)
    {
        ASSERT_NE(c.ragdoll->LimbComponent(i), nullptr);
        EXPECT_EQ(&c.ragdoll->LimbComponent(i)->Owner(), c.ragdoll->Limb(i)) << "on its bone";
        EXPECT_TRUE(pw.IsCollisionIgnored(c.capsule->ColliderHandle(), c.ragdoll->LimbCollider(i)))
            << "the capsule never pushes its own limbs";
    }

    // Alive, a ray finds the capsule, and the capsule its character.
    Engine::PhysicsSystem::Hit hit;
    // The ray starts at y = 3 and goes down, meeting the capsule's top at 1.8 before it could
    // reach a limb inside.
    ASSERT_TRUE(physics.Raycast({0.0f, 3.0f, 0.0f}, {0, -1, 0}, 5.0f, hit));
    EXPECT_EQ(hit.collider, c.capsule);
    EXPECT_EQ(TouchLog::CharacterOf(hit.collider), c.mark);

    // Ragdolled (the capsule off, as a death does it), rays, sweeps and
    // overlaps strike limbs, and each limb leads to its character.
    root.GetComponent<Engine::Animator>()->SetEnabled(false);
    // Left on, the capsule would still enclose the limbs and be hit before them.
    capsuleObject.SetActive(false);
    c.ragdoll->SetSimulated(true);
    Frames(1);
    const int head = c.ragdoll->FindLimb("Head");
    ASSERT_GE(head, 0);
    const glm::vec3 headAt = c.ragdoll->Limb(head)->GetTransform().Position();
    // Starts 1 m above the head and runs 2 m down, so the head is the first thing in its way.
    ASSERT_TRUE(physics.Raycast(headAt + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, hit));
    auto* struck = dynamic_cast<Engine::RagdollLimb*>(hit.collider);
    ASSERT_NE(struck, nullptr) << "a limb answers as a collider";
    EXPECT_EQ(struck->LimbIndex(), head);
    EXPECT_EQ(struck->GetRagdoll(), c.ragdoll);
    EXPECT_EQ(TouchLog::CharacterOf(hit.collider), c.mark);
    ASSERT_TRUE(physics.SphereCast(headAt + glm::vec3(0, 1, 0), 0.05f, {0, -1, 0}, 2.0f, hit));
    EXPECT_EQ(hit.collider, struck);
    std::vector<Engine::Collider*> overlaps;
    physics.OverlapSphere(headAt, 0.05f, overlaps);
    // The sphere may touch neighbouring limbs too, so the head is looked for among the results
    // instead of being expected alone.
    EXPECT_NE(std::find(overlaps.begin(), overlaps.end(), struck), overlaps.end());

    // The character's layer change takes its limbs along.
    constexpr int cDeadLayer = 11;
    root.SetLayer(cDeadLayer);
    Frames(1);
    const glm::vec3 headNow = c.ragdoll->Limb(head)->GetTransform().Position();
    // The last argument is a bit mask of layers: 1u << 11 lets the ray meet layer 11 alone, so a
    // hit shows that the limb has moved there.
    ASSERT_TRUE(physics.Raycast(headNow + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, hit, 1u << cDeadLayer));
    EXPECT_EQ(TouchLog::CharacterOf(hit.collider), c.mark);
    // The ray may hit something else on layer 0, so the test fails only for a limb. hit is read
    // after && and thus only when this cast has filled it.
    EXPECT_FALSE(physics.Raycast(headNow + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, hit, 1u << 0) &&
                 dynamic_cast<Engine::RagdollLimb*>(hit.collider))
        << "no limb is left on the old layer";

    // An impulse on a limb named like its bone.
    const glm::vec3 before = pw.GetVelocity(c.ragdoll->LimbBody(head));
    // No frame runs between the two readings, so gravity has no part in the change. An upward
    // impulse of 20 adds more than 2 m/s to a limb lighter than 10 kg.
    c.ragdoll->AddLimbImpulse("Head", {0.0f, 20.0f, 0.0f});
    EXPECT_GT(pw.GetVelocity(c.ragdoll->LimbBody(head)).y - before.y, 2.0f);
    std::vector<std::string> failures;
    // The handler collects the report in a local vector by reference, so it must be reset before
    // that vector goes out of scope.
    Engine::SetFailureHandler([&](const std::string& message) { failures.push_back(message); });
    c.ragdoll->AddLimbImpulse("Tail", {0.0f, 20.0f, 0.0f});
    Engine::ResetFailureHandler();
    EXPECT_EQ(failures.size(), 1u) << "an unknown limb is reported";

    // The character's own body coming back (a revive) leaves the limbs on
    // the ragdoll's bodies: they are not colliders to compound into it.
    Engine::Rigidbody* body = root.GetComponent<Engine::Rigidbody>();
    // Switching the body off and on makes it gather its colliders anew, which is the moment when
    // the limbs below the root could be drawn into it.
    body->SetEnabled(false);
    body->SetEnabled(true);
    for (int i = 0; i < c.ragdoll->LimbCount(); ++i)
        EXPECT_EQ(pw.GetColliderBody(c.ragdoll->LimbCollider(i)), c.ragdoll->LimbBody(i)) << i;
}

// A copy must have its references to bones turned to its own hierarchy; kept as they were, two
// ragdolls would move one skeleton.
TEST_F(RigTest, ACopyOfACharacterDrivesItsOwnBones)
{
    Engine::RigInstance instance;
    Engine::GameObject& original = MakeCharacter(instance, true);
    // One frame before copying creates the original's limb components, so the copy starts with
    // them already on its bones.
    Frames(1);
    Engine::GameObject* copy = world().Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // 3 m to the side keeps the two sets of bodies from touching.
    copy->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Frames(2);
    auto* mine = original.GetComponent<Engine::Ragdoll>();
    auto* theirs = copy->GetComponent<Engine::Ragdoll>();
    ASSERT_TRUE(theirs->IsCreated());
    for (int i = 0; i < theirs->LimbCount(); ++i)
    {
        ASSERT_NE(theirs->Limb(i), mine->Limb(i)) << "limb " << i << " still points at the original";
        // Being different from the original's limb is not enough: the bone must also belong to the
        // copy's own tree.
        EXPECT_EQ(&theirs->Limb(i)->GetTransform().Root(), &copy->GetTransform());
        ASSERT_NE(theirs->LimbComponent(i), nullptr);
        EXPECT_EQ(theirs->LimbComponent(i)->GetRagdoll(), theirs);
        EXPECT_EQ(mine->LimbComponent(i)->GetRagdoll(), mine);
        // The copied bone already carries a limb component. A second one would mean that the new
        // ragdoll had added its own beside it.
        EXPECT_EQ(theirs->Limb(i)->GetComponents<Engine::RagdollLimb>().size(), 1u)
            << "taken over, not stacked";
    }
}

// Checks that contacts of limbs reach listeners on other objects, both for a trigger passed
// through and for a solid surface.
TEST_F(RigTest, AFallingRagdollsLimbsTouchTriggersAndStrikeTheGround)
{
    Engine::RigInstance instance;
    Engine::GameObject& root = MakeCharacter(instance, true);
    CharacterMark* mark = root.AddComponent<CharacterMark>();
    Engine::GameObject& pad = world().CreateObject("Pad");
    pad.GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
    auto* padBox = pad.AddComponent<Engine::BoxCollider>();
    padBox->SetSize({6.0f, 0.2f, 6.0f});
    // The pad fills the space from 0 to 0.2 m above the ground. As a trigger it does not hold the
    // limbs up, so they can reach the ground beneath it.
    padBox->SetTrigger(true);
    TouchLog* padLog = pad.AddComponent<TouchLog>();
    TouchLog* groundLog = world().Roots().front()->AddComponent<TouchLog>();
    // Guards the lookup by position above: another first root would leave the log on the wrong
    // object and make the contact check meaningless.
    ASSERT_EQ(world().Roots().front()->Name(), "Ground");
    Frames(2);
    root.GetComponent<Engine::Animator>()->SetEnabled(false);
    root.GetComponent<Engine::Ragdoll>()->SetSimulated(true);
    Frames(100);
    ASSERT_FALSE(padLog->triggeredBy.empty()) << "limbs enter triggers";
    // The first entry is compared with the mark, so the limb has to lead back to its character and
    // not just be reported.
    EXPECT_EQ(padLog->triggeredBy.front(), mark);
    ASSERT_FALSE(groundLog->struckBy.empty()) << "and strike the ground";
    EXPECT_EQ(groundLog->struckBy.front(), mark);
}

// A template's character look as data: the rig, the skin, the ragdoll.
TEST_F(RigTest, CharacterVisualBuildsTheNamedSkinWithItsRagdoll)
{
    Engine::LoadErrors errors;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::string root = ::testing::TempDir() + "character_visual_" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/Templates");
    std::filesystem::create_directories(root + "/Characters");
    // The second Resources has its own root folder, so the rig that the template names must be
    // present under it.
    std::filesystem::copy_file(std::string(VL_SOURCE_DIR) + "/assets/Characters/Humanoid.json",
                               root + "/Characters/Humanoid.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the template is loaded.
    std::ofstream(root + "/Templates/Knight.json") << R"({"kind": "template", "root": {"name": "Knight",
        "components": [{"type": "CharacterVisual", "fields": {"rig": "Characters/Humanoid", "skin": 3}}]}})";
    Engine::Resources own(world(), root);
    Engine::Ref<Engine::GameObject> original = own.Template("Templates/Knight", errors);
    ASSERT_TRUE(original.IsValid()) << errors.front().Text();
    // Templates never wake: nothing is built in the original.
    EXPECT_FALSE(original->GetComponent<Engine::CharacterVisual>()->IsBuilt());

    // Two instances of one template: what should be shared between characters and what must be
    // separate shows only in a pair.
    Engine::GameObject* first = world().Instantiate(*original);
    Engine::GameObject* second = world().Instantiate(*original);
    auto* a = first->GetComponent<Engine::CharacterVisual>();
    auto* b = second->GetComponent<Engine::CharacterVisual>();
    ASSERT_TRUE(a->IsBuilt() && b->IsBuilt());
    EXPECT_EQ(a->ActiveSkin(), 3);
    EXPECT_EQ(a->ActiveRigSkin()->Owner().Name(), "Skin Knight");
    EXPECT_TRUE(a->ActiveRigSkin()->Owner().ActiveSelf());
    EXPECT_FALSE(a->Parts().skins[0]->Owner().ActiveSelf());
    ASSERT_NE(a->GetRagdoll(), nullptr);
    // The number of limbs is taken from the rig loaded by the fixture, which comes from the same
    // file, so a change to the asset does not break the comparison.
    EXPECT_EQ(a->GetRagdoll()->LimbCount(), static_cast<int>(rig->RagdollBones().size()));
    // Two characters of one rig share its segment meshes and materials.
    EXPECT_EQ(a->ActiveRigSkin()->SharedMaterial(), b->ActiveRigSkin()->SharedMaterial());
    EXPECT_NE(a->Parts().bones[0].Get(), b->Parts().bones[0].Get());

    // Switching has two halves: the new skin's object comes on and the old one, 3, goes off.
    // Missing either would show two bodies or none.
    a->SetSkin(1);
    EXPECT_TRUE(a->Parts().skins[1]->Owner().ActiveSelf());
    EXPECT_FALSE(a->Parts().skins[3]->Owner().ActiveSelf());
    a->SetSkin(99); // clamped to the last
    EXPECT_EQ(a->ActiveSkin(), a->SkinCount() - 1);
    std::filesystem::remove_all(root);
}

// Each entry pairs a faulty rig with words its error must contain, so the author of a rig learns
// what to correct. The first entry has neither bones nor skins and must still name the bones.
TEST(RigFormatTest, BrokenRigsNameTheProblem)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"bones": []})", "needs bones"},
        {R"({"bones": [{"name": "A"}, {"name": "B", "parent": "C"}], "skins": [{}]})", "no bone \"C\""},
        {R"({"bones": [{"name": "A", "segment": {"shape": "cone"}}], "skins": [{}]})",
         "$.bones[0].segment.shape"},
        {R"({"bones": [{"name": "A"}]})", "at least one skin"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop, so a message from the case before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(Engine::ParseRigDefinition(c.json, "rig", error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace

namespace
{

// More bones than a byte per vertex names: the body is built as a renderer
// per bone instead (the slower path), said once, and still tints as one.
TEST(RigBuilderTest, ARigTooLargeForOneSkinnedBodyGetsSegments)
{
    // Built in code as a chain of 300 bones; a byte can tell 256 apart, so one skinned mesh cannot
    // address them all.
    auto definition = std::make_shared<Engine::RigDefinition>();
    definition->name = "Centipede";
    for (int i = 0; i < 300; ++i)
    {
        Engine::RigBone bone;
        bone.name = "Bone" + std::to_string(i);
        // Gives bone 0 the parent -1, the mark of a root, and hangs each later bone on the one
        // before. Parents therefore come before their children in the list.
        bone.parent = i - 1;
        bone.position = {0.0f, i == 0 ? 0.0f : 0.05f, 0.0f};
        // Each bone gets a shape, so the number of segments to expect is the number of bones, 300.
        bone.segment.shape = Engine::RigSegment::EShape::Sphere;
        bone.segment.radius = 0.03f;
        definition->bones.push_back(bone);
    }
    definition->skins.push_back({"Plain", glm::vec4(0.2f, 0.8f, 0.3f, 1.0f), {}});
    // Has to exist before the builder: the warning is logged in its constructor, where the levels
    // of the body are prepared.
    TestSupport::LogCapture log;
    const Engine::RigBuilder builder(definition);
    // No levels means there is no merged body, which is how the fallback shows before a character
    // is built.
    EXPECT_TRUE(builder.BodyLods().empty());
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);

    Engine::Runtime runtime;
    Engine::GameObject& character = runtime.GetWorld().CreateObject("Centipede");
    const Engine::RigInstance instance = builder.Build(character, 0);
    ASSERT_EQ(instance.skins.size(), 1u);
    Engine::RigSkin& skin = *instance.skins[0];
    // The two forms exclude each other here: no skinned body, and one renderer per bone in its
    // place.
    EXPECT_FALSE(skin.body.IsValid());
    EXPECT_EQ(skin.bodySegments.size(), 300u);
    const Engine::MaterialPtr tint = skin.SharedMaterial()->Duplicate();
    skin.SetSharedMaterial(tint);
    // The last segment is checked because a tint that stopped at the first renderer, or at 256,
    // would not reach it.
    EXPECT_EQ(skin.bodySegments.back()->SharedMaterial(), tint);
}

} // namespace
