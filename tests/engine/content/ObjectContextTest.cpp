// Per-object contexts: a character's installer on its template gives every
// copy a context of its own, below the context that made the copy.

#include "engine/app/Runtime.h"
#include "engine/container/ObjectInstaller.h"
#include "engine/container/TemplateFactory.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/GameObjectContext.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

// The service bound in a character's context. The owner field records which object's installer
// made it, so a test can tell a placed or renamed copy from the template.
struct Brain
{
    VL_TYPE_NAME(Brain);
    std::string owner;
};

// Made by the character's context when it starts; lives on an object of
// its own below the character.
class Heart final : public Engine::Component
{
    VL_COMPONENT(Heart)
public:
    std::shared_ptr<Brain> brain;
    void Inject(Engine::Injection& in) override { in.Get(brain); }
};

class CharacterInstaller final : public Engine::ObjectInstaller
{
    VL_COMPONENT(CharacterInstaller)
public:
    // Set from the "fields" block of a template through Reflect; it stays false where the template
    // does not mention it.
    bool bindBrainTwice = false;
    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "bindBrainTwice", bindBrainTwice); }
    void InstallBindings(Engine::Container& container) override
    {
        // Made anew on each run of the installer, which is why two copies never share a Brain.
        auto brain = std::make_shared<Brain>();
        // The name of the object that carries the installer: "Character" for a plain copy,
        // "Placed" or "Member" where an instance entry renames it.
        brain->owner = Owner().Name();
        container.BindInstance(brain);
        // Binds a second Brain under the same contract, which is the clash that the Twin template
        // exists to provoke.
        if (bindBrainTwice)
            container.BindInstance(std::make_shared<Brain>());
        // NonLazy creates the Heart when the context starts, although nothing asks for it. The
        // tests find it by searching the character's children, without resolving it first.
        container.Bind<Heart>().FromNewComponentOnNewObject().AsSingle().NonLazy();
    }
};

// A named installer without fields, listed by the context component.
struct VoiceInstaller final : Engine::Installer
{
    // The template lists the installer under this name in the "installers" field of its
    // GameObjectContext.
    VL_TYPE_NAME(VoiceInstaller);
    void InstallBindings(Engine::Container& container) override
    {
        container.BindValue(std::string("growl"), "Voice");
    }
};

// Keeps what injection gave it, including the container itself, so that the tests can see which
// context served an object at its place in the hierarchy.
class Limb final : public Engine::Component
{
    VL_COMPONENT(Limb)
public:
    std::shared_ptr<Brain> brain;
    std::shared_ptr<Engine::Container> container;
    std::string voice;
    std::string level;
    // Set at the end of Inject, so true means that the lookups above it have been made on this
    // copy.
    bool injectedBeforeAwake = false;
    void Inject(Engine::Injection& in) override
    {
        in.Get(brain);
        in.Get(container);
        // Two strings are bound, so the type alone does not tell them apart and the key selects
        // one.
        in.Get(voice, "Voice");
        in.Get(level, "Level");
        injectedBeforeAwake = true;
    }
};

// The outer of two nested contexts: a squad of characters.
class SquadInstaller final : public Engine::ObjectInstaller
{
    VL_COMPONENT(SquadInstaller)
public:
    void InstallBindings(Engine::Container& container) override
    {
        // Uses the same key as the fixture's level container, so that objects below a squad find
        // "Alpha" before "Level 1".
        container.BindValue(std::string("Alpha"), "Level");
    }
};

// The templates below refer to these types by name in their JSON, so each has to be registered
// before such a template can be loaded.
VL_REGISTER_COMPONENT(Heart);
VL_REGISTER_COMPONENT(SquadInstaller);
VL_REGISTER_COMPONENT(CharacterInstaller);
VL_REGISTER_COMPONENT(Limb);
VL_REGISTER_INSTALLER(VoiceInstaller);

// The context and its installer sit on the root, with one Limb on a child and one on a grandchild.
// The Arm has to stay a direct child, because the tests reach the character through the parent of
// the Limb that the factory returns.
const char* const cCharacter = R"({"kind": "template", "root": {
    "name": "Character",
    "components": [{"type": "GameObjectContext", "fields": {"installers": ["VoiceInstaller"]}},
                   {"type": "CharacterInstaller"}],
    "children": [{"name": "Arm", "components": [{"type": "Limb"}],
                  "children": [{"name": "Hand", "components": [{"type": "Limb"}]}]}]}})";

// Uses the same installer with the flag switched on, so the same contract is bound twice within
// one context.
const char* const cClashing = R"({"kind": "template", "root": {
    "name": "Twin",
    "components": [{"type": "GameObjectContext"},
                   {"type": "CharacterInstaller", "fields": {"bindBrainTwice": true}}]}})";

// Nests a Character under an object with a context of its own, which gives two contexts in one
// copy.
const char* const cSquad = R"({"kind": "template", "root": {
    "name": "Squad",
    "components": [{"type": "GameObjectContext"}, {"type": "SquadInstaller"}],
    "children": [{"instance": "Templates/Character", "name": "Member"}]}})";

const char* const cSceneWithCharacter = R"({"kind": "scene", "objects": [
    {"instance": "Templates/Character", "name": "Placed"}]})";

class ObjectContextTest : public ::testing::Test
{
protected:
    ObjectContextTest()
    {
        namespace fs = std::filesystem;
        // The members are built before this body runs, so Resources receives the path before the
        // folders exist. The files have to be written before the first template or scene is
        // requested.
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "Scenes");
        std::ofstream(root / "Templates" / "Character.json") << cCharacter;
        std::ofstream(root / "Templates" / "Twin.json") << cClashing;
        std::ofstream(root / "Templates" / "Squad.json") << cSquad;
        std::ofstream(root / "Scenes" / "Arena.json") << cSceneWithCharacter;
        level.BindValue(std::string("Level 1"), "Level");
        runtime.SetScenes(&scenes);
    }
    ~ObjectContextTest() override
    {
        // The scene manager is declared after the runtime and so destroyed before it; the runtime
        // must let go of the pointer first.
        runtime.SetScenes(nullptr);
        std::filesystem::remove_all(root);
    }

    Engine::Ref<Engine::GameObject> Template(const char* name)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources.Template(name, errors);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        return original;
    }
    // Goes from the given Limb up one step to its parent and collects from there, so it expects
    // the Limb of the Arm.
    static std::vector<Limb*> Limbs(Engine::Ref<Limb> first)
    {
        Engine::GameObject* character = &first->GetTransform().Parent()->Owner();
        return character->GetComponentsInChildren<Limb>(true);
    }

    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vaultline-object-context-" + std::to_string(::getpid()));
    // The members below use this runtime's world, so it has to be declared before them and
    // destroyed after them.
    Engine::Runtime runtime;
    Engine::Resources resources{runtime.GetWorld(), root.string()};
    Engine::SceneManager scenes{runtime.GetWorld(), resources};
    Engine::Container level{runtime.GetWorld(), "Level"};
};

TEST_F(ObjectContextTest, EachCopyMadeThroughAFactoryGetsItsOwnContextBelowTheFactorysContext)
{
    // The factory is typed on Limb although the Limb is not on the template's root; Create returns
    // a Limb from inside the new copy.
    Engine::TemplateFactory<Limb> factory(level, Template("Templates/Character"));
    const Engine::Ref<Limb> first = factory.Create();
    const Engine::Ref<Limb> second = factory.Create(glm::vec3(3, 0, 0));
    ASSERT_TRUE(first.IsValid() && second.IsValid());

    const std::vector<Limb*> firstLimbs = Limbs(first);
    const std::vector<Limb*> secondLimbs = Limbs(second);
    ASSERT_EQ(firstLimbs.size(), 2u);
    ASSERT_EQ(secondLimbs.size(), 2u);
    // Compares pointers, not contents: the two copies have equal owner names, so only identity
    // shows whether a Brain is shared.
    EXPECT_EQ(firstLimbs[0]->brain, firstLimbs[1]->brain)
        << "one context for the whole subtree, grandchildren too";
    EXPECT_NE(firstLimbs[0]->brain, secondLimbs[0]->brain) << "each copy binds its own";
    EXPECT_NE(firstLimbs[0]->container, secondLimbs[0]->container);
    // Takes one Limb from each copy, at different positions in the lists, so both copies and both
    // depths are covered.
    for (Limb* limb : {firstLimbs[0], secondLimbs[1]})
    {
        EXPECT_TRUE(limb->injectedBeforeAwake);
        EXPECT_EQ(limb->voice, "growl") << "installers named by the context component ran";
        EXPECT_EQ(limb->level, "Level 1") << "the factory's context is the parent";
        ASSERT_NE(limb->container, nullptr);
        EXPECT_EQ(limb->container->Parent(), &level);
        // The copies are made without a parent object, so the root of the Limb's hierarchy is the
        // character that carries the context.
        EXPECT_EQ(limb->container->ContextObject(), &limb->GetTransform().Root().Owner());
        EXPECT_EQ(limb->container->Resolve<std::shared_ptr<Brain>>(), limb->brain)
            << "the context resolves as a container inside the subtree";
    }

    // The eager service started with the context, under the character.
    Engine::GameObject& character = first->GetTransform().Parent()->Owner();
    Heart* heart = character.GetComponentInChildren<Heart>(true);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->brain, firstLimbs[0]->brain);
}

TEST_F(ObjectContextTest, TheContextAndWhatItMadeGoWithItsObject)
{
    Engine::TemplateFactory<Limb> factory(level, Template("Templates/Character"));
    const Engine::Ref<Limb> first = factory.Create();
    const Engine::Ref<Limb> second = factory.Create();
    // Only weak handles are kept here. A shared pointer to the Brain held by the test would keep
    // it alive and make the check on expiry fail.
    std::weak_ptr<const void> firstContext = first->container->AliveToken();
    std::weak_ptr<Brain> firstBrain = first->brain;
    Engine::Ref<Heart> firstHeart =
        first->GetTransform().Parent()->Owner().GetComponentInChildren<Heart>(true);
    ASSERT_TRUE(firstHeart.IsValid());

    runtime.GetWorld().Destroy(first->GetTransform().Parent()->Owner());
    // No frame is run in this test, so the pending destruction is flushed by hand before the
    // checks.
    runtime.GetWorld().FlushDestroyed();
    EXPECT_TRUE(firstContext.expired());
    EXPECT_TRUE(firstBrain.expired());
    EXPECT_FALSE(firstHeart.IsValid());
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second->brain->owner, "Character") << "the other copy keeps its context";
    EXPECT_EQ(second->container->Resolve<std::string>("Voice"), "growl");
}

TEST_F(ObjectContextTest, APlacedCopyInAScenePutsItsContextBelowTheScenesAndGoesWithTheScene)
{
    Engine::SceneLoadOptions options;
    options.parentContext = &level;
    auto load = scenes.LoadScene("Scenes/Arena", Engine::ELoadMode::Additive, options);
    // The limit of five frames makes a load that never finishes fail the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 5 && !load->IsDone(); ++i)
        runtime.RunFrame(0.0f);
    ASSERT_TRUE(load->IsDone() && !load->Failed()) << load->Errors().front().Text();
    Engine::Container* sceneContext = scenes.ContextOf(load->Scene());
    Limb* limb = runtime.GetWorld().FindObjectOfType<Limb>(true);
    ASSERT_NE(limb, nullptr);
    ASSERT_NE(limb->container, nullptr);
    EXPECT_EQ(limb->container->Parent(), sceneContext);
    EXPECT_EQ(limb->brain->owner, "Placed") << "the installer ran on the placed copy, not the template";
    // Taken before the unload, because the Limb and its container go with the scene and must not
    // be touched afterwards.
    std::weak_ptr<const void> alive = limb->container->AliveToken();

    scenes.UnloadScene(load->Scene());
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(alive.expired());
}

TEST_F(ObjectContextTest, NestedContextsHangBelowTheEnclosingObjectsContext)
{
    // Instantiating through the level container makes that container the parent of the squad's
    // context.
    Engine::GameObject* squad = level.Instantiate(*Template("Templates/Squad"));
    ASSERT_NE(squad, nullptr);
    Limb* limb = squad->GetComponentInChildren<Limb>(true);
    ASSERT_NE(limb, nullptr);
    Engine::Container* squadContext = squad->GetComponent<Engine::GameObjectContext>()->Context();
    ASSERT_NE(squadContext, nullptr);
    EXPECT_EQ(limb->container->Parent(), squadContext);
    EXPECT_EQ(squadContext->Parent(), &level);
    // The lookup starts in the Member's context, which has no "Level" binding, and stops at the
    // squad's "Alpha" before it gets to "Level 1".
    EXPECT_EQ(limb->level, "Alpha") << "the nearest binding wins: the squad's, not the level's";
    EXPECT_EQ(limb->brain->owner, "Member");
}

TEST_F(ObjectContextTest, InstallersThatBindAContractTwiceAreRefused)
{
    const Engine::Ref<Engine::GameObject> twin = Template("Templates/Twin");
    Engine::LoadErrors errors;
    // Checks the template itself, so the clash is found without making a copy. Binding Brain twice
    // gives one error, not one per binding.
    Engine::GameObjectContext::CheckBindings(*twin, "Twin.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Brain"), std::string::npos) << errors[0].message;

    errors.clear();
    Engine::GameObjectContext::CheckBindings(*Template("Templates/Character"), "Character.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.front().Text();

    // At run time the copy gets no context: the clash is reported, nothing
    // is started.
    Engine::GameObject* copy = level.Instantiate(*twin);
    // The copy is still created; only its context is missing. With no context started, even the
    // NonLazy Heart is not made.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::GameObjectContext>()->Context(), nullptr);
    EXPECT_EQ(copy->GetComponentInChildren<Heart>(true), nullptr);
}

TEST_F(ObjectContextTest, TheValidatorReportsTheClashingTemplateOnly)
{
    // The folder also holds the Character and Squad templates and the Arena scene, so a single
    // error means that those three passed.
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root.string(), {});
    ASSERT_EQ(errors.size(), 1u) << errors.front().Text();
    EXPECT_NE(errors[0].file.find("Twin.json"), std::string::npos);
    EXPECT_NE(errors[0].message.find("more than once"), std::string::npos);
}

} // namespace

namespace
{

// A context made below a character's own (one start of a state) that makes
// a component under the character: the component is injected from the
// context that made it, which holds the more specific bindings.
TEST_F(ObjectContextTest, AContextBelowTheCharactersInjectsTheComponentsItMakesUnderTheCharacter)
{
    Engine::TemplateFactory<Limb> factory(level, Template("Templates/Character"));
    const Engine::Ref<Limb> limb = factory.Create();
    ASSERT_TRUE(limb.IsValid());
    Engine::Container& character = *limb->container;
    Engine::Container& state = character.CreateSubContainer("State");
    auto ownBrain = std::make_shared<Brain>();
    // Hides the character's Brain for whatever is created from this container, while the
    // character's own binding stays as it was.
    state.BindInstance(ownBrain);
    // The new object hangs under the character, whose context offers another Brain. Choosing the
    // context by place in the hierarchy would inject the wrong one; the container that makes the
    // component decides.
    Heart* made = state.NewComponentOnNewObject<Heart>("Heart");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform().Parent(), &character.ContextObject()->GetTransform())
        << "made under the character";
    EXPECT_EQ(made->brain, ownBrain);

    // The character's own objects still come from the character's context.
    Heart* direct = character.NewComponentOnNewObject<Heart>("Direct");
    EXPECT_EQ(direct->brain, limb->brain);
}

} // namespace
