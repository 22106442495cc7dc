/*
 * Runs scene loads, unloads and refused loads against fixture files, driving the runtime frame by
 * frame. LoadScene returns a handle at once, and the work then advances as frames run, so the
 * tests step a fixed or bounded number of frames before they check the handle, the scene's context
 * and its objects. The fixture shares one runtime, one resource store and one scene manager among
 * the steps of a test. A parameterised suite at the end feeds in broken scenes and checks the
 * error location, text and file.
 */
#include "SceneTestComponents.h"
#include "engine/app/Runtime.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace SceneTest;

class SceneLoadingTest : public ::testing::Test
{
protected:
    SceneLoadingTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetScenes(&scenes);
        // The order matters: loads by number use the position in this list, so 0 is Main and 1 is
        // Level.
        scenes.SetBuildList({"Scenes/Main", "Scenes/Level"});
    }
    // The scene manager is destroyed before the runtime, which therefore has to drop its pointer
    // while the manager still exists.
    ~SceneLoadingTest() override { runtime.SetScenes(nullptr); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    // Gives up after ten frames and returns the handle either way, so callers have to check IsDone
    // and Failed themselves.
    std::shared_ptr<Engine::SceneLoad> LoadUntilDone(std::string_view name,
                                                     Engine::SceneLoadOptions options = {})
    {
        auto load = scenes.LoadScene(name, Engine::ELoadMode::Additive, std::move(options));
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            Frames(1);
        return load;
    }

    Engine::Runtime runtime;
    // The literals are joined by the compiler, so VL_SOURCE_DIR has to be defined as a string
    // literal. The fixtures are read from the source tree.
    Engine::Resources resources{runtime.GetWorld(), VL_SOURCE_DIR "/tests/engine/content/fixtures"};
    Engine::SceneManager scenes{runtime.GetWorld(), resources};
};

TEST_F(SceneLoadingTest, AdditiveLevelGetsAChildContextWithItsOwnValuesAndItsParentsServices)
{
    auto main = LoadUntilDone("Main");
    ASSERT_TRUE(main->IsDone() && !main->Failed());
    Engine::Container* mainContext = scenes.ContextOf(main->Scene());
    // Bound on the parent only after Main has loaded; the level finds it later by looking up
    // through its parent context.
    mainContext->BindValue(std::string("from main"), "Motto");

    Engine::SceneLoadOptions options;
    options.parentContext = mainContext;
    // Called with the level's own container, before the scene's components are injected: the
    // Listeners below already hold 4 and "Level 5".
    options.extraBindings = [](Engine::Container& level)
    {
        level.BindValue(4, "LevelIndex");
        level.BindValue(std::string("Level 5"), "Name");
    };
    auto level = LoadUntilDone("Level", options);
    ASSERT_TRUE(level->IsDone());
    ASSERT_FALSE(level->Failed()) << level->Errors().front().Text();

    Engine::Container* levelContext = scenes.ContextOf(level->Scene());
    ASSERT_NE(levelContext, nullptr);
    EXPECT_EQ(levelContext->Parent(), mainContext);
    EXPECT_EQ(levelContext->Resolve<std::string>("Motto"), "from main");
    EXPECT_FLOAT_EQ(levelContext->Resolve<std::shared_ptr<Tuning>>()->speed, 2.5f)
        << "from the setting asset";
    EXPECT_EQ(levelContext->Resolve<std::shared_ptr<Tuning>>()->lives, 3) << "record default kept";

    std::vector<Listener*> listeners;
    // Passing true includes components on inactive objects; without it the hidden Listener would
    // be missing from the expected two.
    for (Engine::GameObject* root : scenes.RootsOf(level->Scene()))
        for (Listener* listener : root->GetComponentsInChildren<Listener>(true))
            listeners.push_back(listener);
    ASSERT_EQ(listeners.size(), 2u);
    for (Listener* listener : listeners)
    {
        EXPECT_TRUE(listener->beacon.IsValid()) << "scene-placed service resolvable by type";
        EXPECT_EQ(listener->beacon->channel, "north");
        EXPECT_EQ(listener->levelIndex, 4);
        EXPECT_EQ(listener->levelName, "Level 5");
        EXPECT_TRUE(listener->injectedBeforeAwake);
    }
    // Relies on the order of the roots in the fixture, where the hidden Listener comes before the
    // visible one.
    EXPECT_FALSE(listeners[0]->awake) << "the hidden one is injected but not awake";
    EXPECT_TRUE(listeners[1]->awake);
}

TEST_F(SceneLoadingTest, TemplateCopiesHaveTheirOwnReferencesAndOverrides)
{
    auto level = LoadUntilDone("Level");
    ASSERT_FALSE(level->Failed()) << level->Errors().front().Text();
    Engine::GameObject* pairA = nullptr;
    Engine::GameObject* pairB = nullptr;
    Engine::GameObject* pointer = nullptr;
    for (Engine::GameObject* root : scenes.RootsOf(level->Scene()))
    {
        if (root->Name() == "Pair A")
            pairA = root;
        if (root->Name() == "Pair B")
            pairB = root;
        if (root->Name() == "Pointer")
            pointer = root;
    }
    // A name that is not found leaves its pointer null, so this has to hold before the lines below
    // dereference them.
    ASSERT_TRUE(pairA && pairB && pointer);
    auto* firstA = pairA->GetComponent<Everything>();
    auto* firstB = pairB->GetComponent<Everything>();
    Engine::GameObject& secondA = pairA->GetTransform().GetChild(0)->Owner();
    Engine::GameObject& secondB = pairB->GetTransform().GetChild(0)->Owner();
    // Both pairs come from the same template, whose inner references have to be redirected per
    // copy: A points at A's child and B at B's child, not at the template's or each other's.
    EXPECT_EQ(firstA->target.Get(), &secondA);
    EXPECT_EQ(firstB->target.Get(), &secondB);
    EXPECT_EQ(firstA->peer.Get(), secondA.GetComponent<Everything>());
    // The opposite direction, from the child back to a component on its parent, within the same
    // copy.
    EXPECT_EQ(secondB.GetComponent<Everything>()->peer.Get(), firstB);
    // Only Pair A overrides the label; Pair B still shows the template's value, so an override
    // must not leak into the template or another copy.
    EXPECT_EQ(secondA.GetComponent<Everything>()->label, "overridden");
    EXPECT_EQ(secondB.GetComponent<Everything>()->label, "second");
    EXPECT_EQ(pairA->GetTransform().Position(), glm::vec3(5, 0, 0));
    // The child's position includes its parent's: (5, 0, 0) moved up by 1 gives (5, 1, 0).
    EXPECT_EQ(secondA.GetTransform().Position(), glm::vec3(5, 1, 0));

    // Counted before the Outer template is instantiated below, since that copy brings further
    // Everything components into the world.
    EXPECT_EQ(runtime.GetWorld().FindObjectsOfType<Everything>(true).size(), 5u)
        << "two pairs and the pointer; the stored template is not part of the game";

    auto* pointing = pointer->GetComponent<Everything>();
    EXPECT_EQ(pointing->target.Get(), &secondA) << "a reference into an instance by id and child path";
    ASSERT_TRUE(pointing->prefab.IsValid());
    EXPECT_FALSE(pointing->prefab->IsActiveInHierarchy())
        << "a template reference points at the stored template";

    Engine::LoadErrors errors;
    Engine::Ref<Engine::GameObject> outer = resources.Template("Templates/Outer", errors);
    ASSERT_TRUE(outer.IsValid());
    // Copied directly in the world, without a scene, to show that overrides and references of a
    // nested template survive a second level of copying.
    Engine::GameObject* copy = runtime.GetWorld().Instantiate(*outer);
    Engine::GameObject& inner = copy->GetTransform().GetChild(0)->Owner();
    EXPECT_EQ(inner.Name(), "Inner");
    EXPECT_EQ(inner.GetComponent<Everything>()->count, 7) << "nested template with an override";
    EXPECT_EQ(inner.GetComponent<Everything>()->target.Get(), &inner.GetTransform().GetChild(0)->Owner());
}

TEST_F(SceneLoadingTest, ProgressWaitsAtNinetyPercentWhileActivationIsHeldBack)
{
    Engine::SceneLoadOptions options;
    options.allowActivation = false;
    auto load = scenes.LoadScene("Level", Engine::ELoadMode::Additive, options);
    // Three frames are enough for two loads elsewhere in these tests, so a load that is unfinished
    // after five is being held back by the option.
    Frames(5);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(scenes.IsLoaded(load->Scene()));
    bool completed = false;
    // Subscribed before activation is allowed, so the completion cannot be missed. The scoped
    // connection has to stay a named local, or the subscription would end on this line.
    Engine::ScopedConnection connection =
        load->Completed.Subscribe([&](Engine::SceneLoad&) { completed = true; });
    load->AllowActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(scenes.IsLoaded(load->Scene()));
}

TEST_F(SceneLoadingTest, UnloadDestroysTheScenesObjectsAndContextAtAFrameBoundary)
{
    auto main = LoadUntilDone("Main");
    Engine::SceneLoadOptions options;
    options.parentContext = scenes.ContextOf(main->Scene());
    auto level = LoadUntilDone("Level", options);
    ASSERT_FALSE(level->Failed());
    // Raw pointers could not be examined after the destruction; a Ref can still be asked whether
    // its object exists.
    std::vector<Engine::Ref<Engine::GameObject>> roots;
    for (Engine::GameObject* root : scenes.RootsOf(level->Scene()))
        roots.push_back(root->GetRef());
    ASSERT_FALSE(roots.empty());

    auto unload = scenes.UnloadScene(level->Scene());
    EXPECT_FALSE(unload->IsDone());
    // The context can no longer be looked up as soon as the unload is requested, while the objects
    // are checked after one frame and the operation's completion after a second.
    EXPECT_EQ(scenes.ContextOf(level->Scene()), nullptr);
    Frames(1);
    for (const auto& root : roots)
        EXPECT_FALSE(root.IsValid());
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(scenes.IsLoaded(main->Scene()));

    // Unloading the parent takes its child scenes with it.
    auto again = LoadUntilDone("Level", options);
    ASSERT_FALSE(again->Failed());
    scenes.UnloadScene(main->Scene());
    // No frame runs after the parent's unload, so the child scene has to count as unloaded at
    // once.
    EXPECT_FALSE(scenes.IsLoaded(again->Scene()));
}

TEST_F(SceneLoadingTest, TwoLoadsInFlightAndAFullLoadKeepingSurvivors)
{
    auto first = scenes.LoadScene("Main", Engine::ELoadMode::Additive);
    // Index 1 is the Level scene. Both loads are requested before any frame runs, so they are in
    // progress together.
    auto second = scenes.LoadScene(1, Engine::ELoadMode::Additive);
    Frames(3);
    ASSERT_TRUE(first->IsDone() && second->IsDone());
    EXPECT_FALSE(first->Failed() || second->Failed());
    EXPECT_NE(first->Scene(), second->Scene());
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_EQ(scenes.ActiveScene(), first->Scene()) << "the first scene loaded becomes the active one";

    Engine::GameObject& keeper = runtime.GetWorld().CreateObject("Keeper");
    keeper.SetSurvivesSceneLoads(true);
    Engine::Ref<Engine::GameObject> keeperRef = keeper.GetRef();
    // Taken before the full load, so that the test can see this root object of the old scene
    // disappear.
    Engine::Ref<Engine::GameObject> camera = scenes.RootsOf(first->Scene()).front()->GetRef();

    // Loads the scene that is already loaded; in Single mode it replaces the loaded scenes and
    // gets an id of its own.
    auto full = scenes.LoadScene("Main", Engine::ELoadMode::Single);
    Frames(3);
    ASSERT_TRUE(full->IsDone() && !full->Failed());
    EXPECT_EQ(scenes.LoadedScenes(), std::vector<Engine::SceneId>{full->Scene()});
    EXPECT_FALSE(camera.IsValid()) << "the old scenes' objects are gone";
    EXPECT_TRUE(keeperRef.IsValid()) << "objects marked to survive scene loads stay";

    // The build list has two entries, so 7 is out of range. The caller still gets a handle, which
    // is finished and failed without a frame being run.
    auto missing = scenes.LoadScene(7, Engine::ELoadMode::Additive);
    EXPECT_TRUE(missing->IsDone() && missing->Failed());
}

// One refused scene and its expected first error. The path has to match exactly, while message and
// file only need to occur in the reported text.
struct BrokenCase
{
    const char* scene;
    const char* path;
    const char* message;
    const char* file;
};

// Joins the loading fixture with a parameter, so each case starts with a fresh runtime and scene
// manager.
class BrokenSceneTest : public SceneLoadingTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenSceneTest, IsRefusedWithAClearMessage)
{
    const BrokenCase c = GetParam();
    auto load = LoadUntilDone(c.scene);
    ASSERT_TRUE(load->IsDone());
    ASSERT_TRUE(load->Failed());
    ASSERT_FALSE(load->Errors().empty());
    const Engine::LoadError& error = load->Errors().front();
    EXPECT_EQ(error.path, c.path);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Text();
    EXPECT_NE(error.file.find(c.file), std::string::npos) << error.file;
    EXPECT_FALSE(scenes.IsLoaded(load->Scene()));
    // Gives the runtime one frame to clear away anything the refused load had already created.
    Frames(1);
    EXPECT_TRUE(scenes.RootsOf(load->Scene()).empty()) << "nothing of a refused scene is left";
}

// The paths lead from the document root "$" to the offending value:
// "$.objects[0].components[0].fields.count" is the count field of the first component on the first
// object. A syntax error or a refused scene name has no such place and reports plain "$".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"Broken/Syntax", "$", "syntax error", "Broken/Syntax.json"},
        BrokenCase{"Broken/UnknownType", "$.objects[0].components[0].type",
                   "unknown component type \"NoSuchThing\"", "Broken/UnknownType.json"},
        BrokenCase{"Broken/Dangling", "$.objects[0].components[0].fields.target.ref",
                   "no object or component with id \"nobody\"", "Broken/Dangling.json"},
        BrokenCase{"Broken/WrongType", "$.objects[0].components[0].fields.count",
                   "expected a whole number that fits 32 bits, got a string", "Broken/WrongType.json"},
        BrokenCase{"Broken/MissingTemplate", "$.objects[0].instance",
                   "missing or broken template \"Templates/Nope\"", "Broken/MissingTemplate.json"},
        BrokenCase{"../outside", "$", "may not contain empty or \"..\" segments", "../outside"}));

} // namespace
