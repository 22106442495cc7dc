/*
 * Steps scene loads and unloads frame by frame and checks what is left in the world, which events
 * were raised and which errors were kept. The fixture owns the runtime, the resources and the
 * manager. Tests put callbacks into Hook's registry under an authored name, and the component with
 * that name runs them as it wakes, is disabled or is destroyed. Loads and unloads go on over
 * several frames, so a test asks, runs frames and then looks. The registry is static and outlives
 * a test, so it has to be cleared between cases.
 */
#include "SceneTestComponents.h"
#include "engine/app/Runtime.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <functional>

// Scenes that go while their objects still talk, loads that lose their
// parent or are unloaded before they activate, and callbacks that load and
// unload from inside a scene's lifecycle.
namespace
{

using namespace SceneTest;
using Engine::ELoadMode;
using Engine::SceneLoad;

class SceneLifetimeTest : public ::testing::Test
{
protected:
    SceneLifetimeTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetScenes(&scenes);
        // The tests ask for these scenes by their last part, such as "Level".
        scenes.SetBuildList({"Scenes/Main", "Scenes/Level", "Scenes/Hooked"});
    }
    ~SceneLifetimeTest() override
    {
        // The actions hold references to locals of the test body, which are gone by now, while the
        // world and its hooks are destroyed only after this. Left in place, an action could run on
        // dead variables.
        Hook::Registry().clear();
        // Members are destroyed in reverse order, so the manager goes before the runtime; the
        // runtime must not keep a pointer to it.
        runtime.SetScenes(nullptr);
        // Whatever was reported during a test fails it, even if the test itself never looks at the
        // recorder.
        for (const std::string& message : failures.messages)
            ADD_FAILURE() << "reported: " << message;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    // Runs frames until the load is done, ten at most. The load it returns may have failed or
    // still be unfinished, so callers check it.
    std::shared_ptr<SceneLoad> Load(std::string_view name, Engine::Container* parent = nullptr,
                                    ELoadMode mode = ELoadMode::Additive)
    {
        Engine::SceneLoadOptions options;
        options.parentContext = parent;
        auto load = scenes.LoadScene(name, mode, std::move(options));
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            Frames(1);
        return load;
    }
    // Counts over the trees below all roots of the world, whatever scene they belong to, so
    // leftovers of a scene that is gone are found too.
    int Named(const std::string& name)
    {
        int count = 0;
        for (Engine::GameObject* root : world.Roots())
            root->Walk(
                [&](Engine::GameObject& object)
                {
                    count += object.Name() == name ? 1 : 0;
                    return true;
                });
        return count;
    }
    // Counts Completed raises and keeps the first error's text.
    struct Watch
    {
        int completed = 0;
        std::string error;
        Engine::ScopedConnection connection;
    };
    // The callback refers to the watch, and the connection lives inside that same watch, so both
    // end together. Do not copy or move a watch once it observes a load.
    void Observe(SceneLoad& load, Watch& watch)
    {
        watch.connection = load.Completed.Subscribe(
            [&watch](SceneLoad& done)
            {
                ++watch.completed;
                if (!done.Errors().empty() && watch.error.empty())
                    watch.error = done.Errors().front().message;
            });
    }

    TestSupport::FailureRecorder failures;
    Engine::Runtime runtime;
    // The order of these members matters: the resources take the world, and the manager takes
    // both, so each must be declared after what it uses.
    Engine::World& world = runtime.GetWorld();
    Engine::Resources resources{world, VL_SOURCE_DIR "/tests/engine/scenes/fixtures"};
    Engine::SceneManager scenes{world, resources};
};

TEST_F(SceneLifetimeTest, ObjectsOfAnUnloadedSceneMayUseItsBusAndContextWhileTheyGo)
{
    // Every way a scene's context goes: its own unload, its parent's unload,
    // a full load replacing it.
    struct Case
    {
        const char* name;
        std::function<void(Engine::SceneManager&, Engine::SceneId main, Engine::SceneId hooked)> unload;
    };
    const Case cases[] = {
        {"unload",
         [](Engine::SceneManager& s, Engine::SceneId, Engine::SceneId hooked) { s.UnloadScene(hooked); }},
        {"unload of the parent",
         [](Engine::SceneManager& s, Engine::SceneId main, Engine::SceneId) { s.UnloadScene(main); }},
        {"single load", [](Engine::SceneManager& s, Engine::SceneId, Engine::SceneId)
         { s.LoadScene("Level", ELoadMode::Single); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        bool resolvedWhileGoing = false;
        // Builds an action for a hook. `what` is captured by value because this parameter is gone
        // when the action runs; everything else belongs to the test and is captured by reference.
        auto say = [&](const char* what)
        {
            return [&, what](Hook& hook)
            {
                hook.bus->Fire(Farewell{hook.name + ":" + what});
                // Assigned anew by each action, so the last one to run decides: even then the
                // context must still resolve something.
                resolvedWhileGoing = hook.context->CanResolve<std::shared_ptr<Tuning>>() ||
                                     hook.context->Resolve<std::shared_ptr<Engine::SignalBus>>() != nullptr;
            };
        };
        // The actions are in the order awake, disable, destroy. "below" reports only its
        // destruction, so exactly three farewells are expected.
        Hook::Registry()["hooked"] = {nullptr, say("disable"), say("destroy")};
        Hook::Registry()["below"] = {nullptr, nullptr, say("destroy")};

        auto main = Load("Main");
        // Hooked gets Main's context as its parent, which is why unloading Main has to take Hooked
        // along in the second case.
        auto hooked = Load("Hooked", scenes.ContextOf(main->Scene()));
        ASSERT_FALSE(hooked->Failed());
        Engine::ScopedConnection listen =
            scenes.ContextOf(hooked->Scene())
                ->Bus()
                ->Subscribe<Farewell>([&](const Farewell& farewell) { heard.push_back(farewell.who); });
        c.unload(scenes, main->Scene(), hooked->Scene());
        Frames(3);
        // The order is checked as well: a hook is disabled before it is destroyed, and "hooked" is
        // destroyed before "below".
        EXPECT_EQ(heard, (std::vector<std::string>{"hooked:disable", "hooked:destroy", "below:destroy"}));
        EXPECT_TRUE(resolvedWhileGoing);
        EXPECT_FALSE(scenes.IsLoaded(hooked->Scene()));
        EXPECT_EQ(Named("Hooked"), 0);
        // Cleared before the cleanup, because the actions refer to variables of this round.
        Hook::Registry().clear();
        // The cases leave different scenes loaded (Main, none, or Level), so whatever is left is
        // unloaded before the next one.
        for (Engine::SceneId scene : scenes.LoadedScenes())
            scenes.UnloadScene(scene);
        Frames(2);
    }
}

// Stops a load at several stages and takes its parent context away. At each stage it must end as
// failed, complete once, give the reason and leave no objects.
TEST_F(SceneLifetimeTest, ALoadWhoseParentContextGoesIsCancelledWithAReason)
{
    struct Case
    {
        const char* name;
        bool holdActivation; // waiting at 0.9, its objects built
        int framesBefore;    // how far the load got
        bool bySingleLoad;   // else by unloading the parent scene
    };
    const Case cases[] = {
        {"just asked for", false, 0, false},
        {"read, not built", false, 1, false},
        {"held before activation", true, 3, false},
        {"held, then a full load", true, 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto main = Load("Main");
        ASSERT_FALSE(main->Failed());
        Engine::SceneLoadOptions options;
        options.parentContext = scenes.ContextOf(main->Scene());
        options.allowActivation = !c.holdActivation;
        auto level = scenes.LoadScene("Hooked", ELoadMode::Additive, options);
        Watch watch;
        Observe(*level, watch);
        Frames(c.framesBefore);
        // Makes sure the case really catches the load midway; a finished load would test something
        // else.
        ASSERT_FALSE(level->IsDone());

        std::shared_ptr<SceneLoad> replacement;
        if (c.bySingleLoad)
            replacement = scenes.LoadScene("Level", ELoadMode::Single);
        else
            scenes.UnloadScene(main->Scene());
        Frames(1);
        // Permission that comes after the parent has gone must not bring the cancelled load back
        // to life.
        level->AllowActivation(true);
        Frames(3);
        EXPECT_TRUE(level->IsDone());
        EXPECT_TRUE(level->Failed());
        EXPECT_EQ(watch.completed, 1);
        EXPECT_NE(watch.error.find("was unloaded"), std::string::npos) << watch.error;
        EXPECT_FALSE(scenes.IsLoaded(level->Scene()));
        EXPECT_EQ(Named("Hooked"), 0) << "nothing of the cancelled load is left";
        // The full load that removed the parent is not cancelled with it: it has to succeed.
        if (replacement)
        {
            EXPECT_TRUE(replacement->IsDone() && !replacement->Failed());
            scenes.UnloadScene(replacement->Scene());
            Frames(2);
        }
        EXPECT_EQ(Named("Loading Hooked"), 0) << "nor its holder";
    }
}

// The cancelled load and the unload finish at different times: the load fails within the call to
// UnloadScene, while the unload completes only after the objects have gone.
TEST_F(SceneLifetimeTest, UnloadingASceneStillLoadingCancelsItAndCompletesWhenItIsGone)
{
    for (int framesBefore : {0, 1, 2})
    {
        SCOPED_TRACE(framesBefore);
        int woke = 0;
        Hook::Registry()["hooked"].awake = [&](Hook&) { ++woke; };
        Engine::SceneLoadOptions options;
        // True for 0 and 1 frames, false for 2, where the load would otherwise be free to
        // activate.
        options.allowActivation = framesBefore < 2; // 2: held at 0.9 with its objects built
        auto load = scenes.LoadScene("Hooked", ELoadMode::Additive, options);
        Watch watch;
        Observe(*load, watch);
        Frames(framesBefore);
        ASSERT_FALSE(load->IsDone());

        auto unload = scenes.UnloadScene(load->Scene());
        EXPECT_TRUE(failures.messages.empty()) << "an unload of a loading scene is no misuse";
        EXPECT_TRUE(load->IsDone() && load->Failed()) << "cancelled at once";
        EXPECT_FALSE(unload->IsDone()) << "done when the objects are gone";
        // Taken inside the Completed callback, so it shows the world at the moment of the event
        // and not after the three frames below.
        bool goneWhenDone = false;
        Engine::ScopedConnection connection =
            unload->Completed.Subscribe([&](Engine::SceneUnload&) { goneWhenDone = Named("Hooked") == 0; });
        load->AllowActivation(true);
        Frames(3);
        EXPECT_TRUE(unload->IsDone());
        EXPECT_TRUE(goneWhenDone);
        EXPECT_EQ(watch.completed, 1);
        EXPECT_NE(watch.error.find("unloaded"), std::string::npos) << watch.error;
        EXPECT_EQ(woke, 0) << "nothing of it ever woke";
        EXPECT_FALSE(scenes.IsLoaded(load->Scene()));
        Hook::Registry().clear();
    }
}

TEST_F(SceneLifetimeTest, ObjectsMadeWhileASceneWakesBelongToIt)
{
    // Runtime roots, pools and managers made in Awake: the waking scene is
    // loaded (and, with none active, the active one) already.
    Engine::SceneId scene = 0;
    bool loadedInAwake = false;
    bool contextInAwake = false;
    // The callback runs in the middle of the load, so it only records what it sees; the checks
    // follow once the load has returned.
    Hook::Registry()["hooked"].awake = [&](Hook& hook)
    {
        scene = hook.Owner().Scene();
        loadedInAwake = scenes.IsLoaded(scene);
        contextInAwake = scenes.ContextOf(scene) == hook.context;
        // No scene is named here, so the new object has to land in the scene that is waking.
        hook.GetWorld().CreateObject("Spawned");
    };
    // Repeated because each full load must remove the previous round's spawn. If spawns landed
    // outside the waking scene, their count could grow from round to round.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        auto load = Load("Hooked", nullptr, ELoadMode::Single);
        ASSERT_FALSE(load->Failed());
        Frames(1);
        EXPECT_EQ(scene, load->Scene());
        EXPECT_TRUE(loadedInAwake);
        EXPECT_TRUE(contextInAwake);
        EXPECT_EQ(scenes.ActiveScene(), load->Scene());
        EXPECT_EQ(Named("Spawned"), 1) << "each full load replaces the last one's spawn";
        ASSERT_EQ(scenes.RootsOf(load->Scene()).size(), 2u);
    }
}

// The hook unloads its scene from Awake, before the load has finished. The load must then end as
// failed, without a SceneLoaded event and without objects left over.
TEST_F(SceneLifetimeTest, ASceneUnloadedWhileItWakesNeverCompletesAsLoaded)
{
    int loadedEvents = 0;
    Engine::ScopedConnection loaded = scenes.SceneLoaded.Subscribe([&](Engine::SceneId) { ++loadedEvents; });
    Hook::Registry()["hooked"].awake = [&](Hook& hook) { scenes.UnloadScene(hook.Owner().Scene()); };
    auto load = Load("Hooked");
    Frames(2);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_FALSE(scenes.IsLoaded(load->Scene()));
    EXPECT_EQ(Named("Hooked"), 0);
    EXPECT_EQ(Named("Below"), 0);
}

TEST_F(SceneLifetimeTest, LoadsAndUnloadsFromInsideCallbacks)
{
    struct Case
    {
        const char* name;
        // Fills in the actions of the "hooked" entry before the scene is loaded.
        std::function<void(Engine::SceneManager&, Hook::Actions&)> arm;
        const char* expectLoaded; // a scene that is loaded at the end, if any
    };
    const Case cases[] = {
        {"Awake starts a full load of another scene",
         [](Engine::SceneManager& t, Hook::Actions& a)
         { a.awake = [&t](Hook&) { t.LoadScene("Level", ELoadMode::Single); }; },
         "Level"},
        {"OnDestroy loads a scene while its own goes",
         [](Engine::SceneManager& t, Hook::Actions& a)
         {
             // The unload in Awake is what leads to OnDestroy, from which the second load is
             // started.
             a.awake = [&t](Hook& hook) { t.UnloadScene(hook.Owner().Scene()); };
             a.destroy = [&t](Hook&) { t.LoadScene("Level", ELoadMode::Additive); };
         },
         "Level"},
        {"OnDestroy reloads its own scene once",
         [](Engine::SceneManager& t, Hook::Actions& a)
         {
             // Woken, then unloaded in its Awake: it never ran, so no OnDisable.
             a.disable = [](Hook&) { ADD_FAILURE() << "OnDisable of a component that never ran"; };
             a.destroy = [&t](Hook&)
             {
                 // Emptied before the reload, or the new Hooked would unload itself in Awake and
                 // reload without end. The running action survives this because Hook calls a copy
                 // of it.
                 Hook::Registry()["hooked"] = {};
                 t.LoadScene("Hooked", ELoadMode::Additive);
             };
             a.awake = [&t](Hook& hook) { t.UnloadScene(hook.Owner().Scene()); };
         },
         "Hooked"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arm(scenes, Hook::Registry()["hooked"]);
        auto load = scenes.LoadScene("Hooked", ELoadMode::Additive);
        // Enough frames for the first load and for the load or unload that its callbacks start.
        Frames(8);
        EXPECT_TRUE(load->IsDone());
        // FindScene gives 0 for a scene that is not loaded.
        EXPECT_NE(scenes.FindScene(c.expectLoaded), 0u);
        Hook::Registry().clear();
        for (Engine::SceneId scene : scenes.LoadedScenes())
            scenes.UnloadScene(scene);
        Frames(2);
        EXPECT_TRUE(scenes.LoadedScenes().empty());
        EXPECT_EQ(Named("Hooked"), 0);
    }
}

TEST_F(SceneLifetimeTest, ALoadAskedForUnderAContextThatIsGoingIsCancelled)
{
    // A level manager in the main scene that loads a level from OnDestroy,
    // while the main scene (its parent context) is being unloaded.
    std::shared_ptr<SceneLoad> late;
    Watch watch;
    Hook::Registry()["hooked"].destroy = [&](Hook& hook)
    {
        Engine::SceneLoadOptions options;
        // The parent of Hooked's context is Main's, the one being unloaded when this runs.
        options.parentContext = hook.context->Parent();
        late = scenes.LoadScene("Level", ELoadMode::Additive, std::move(options));
        Observe(*late, watch);
    };
    auto main = Load("Main");
    auto hooked = Load("Hooked", scenes.ContextOf(main->Scene()));
    ASSERT_FALSE(hooked->Failed());
    scenes.UnloadScene(main->Scene());
    Frames(4);
    // Proves that the OnDestroy action ran at all; the checks below would otherwise read a null
    // pointer.
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->IsDone() && late->Failed());
    EXPECT_EQ(watch.completed, 1);
    EXPECT_NE(watch.error.find("was unloaded"), std::string::npos) << watch.error;
    EXPECT_TRUE(scenes.LoadedScenes().empty());
    EXPECT_EQ(Named("Tower"), 0);
}

TEST_F(SceneLifetimeTest, SceneEventHandlersThatLoadAndUnload)
{
    // SceneLoaded unloads what just loaded; SceneUnloaded then asks for a
    // full load, once; the full load's Completed unloads nothing it should not.
    int unloadedEvents = 0;
    std::shared_ptr<SceneLoad> full;
    Engine::ScopedConnection onLoaded = scenes.SceneLoaded.Subscribe(
        [&](Engine::SceneId scene)
        {
            // Without the name check, the full load of Main would be unloaded as soon as it
            // finished.
            if (scenes.SceneName(scene) == "Hooked")
                scenes.UnloadScene(scene);
        });
    Engine::ScopedConnection onUnloaded = scenes.SceneUnloaded.Subscribe(
        [&](Engine::SceneId)
        {
            ++unloadedEvents;
            // Asks only once, so a later unload event cannot start another full load.
            if (!full)
                full = scenes.LoadScene("Main", ELoadMode::Single);
        });
    auto hooked = scenes.LoadScene("Hooked", ELoadMode::Additive);
    Frames(6);
    // Unlike an unload from Awake, this one comes after the scene has loaded, so the load counts
    // as a success.
    EXPECT_TRUE(hooked->IsDone() && !hooked->Failed()) << "it did load, and was then unloaded";
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->IsDone() && !full->Failed());
    EXPECT_EQ(scenes.LoadedScenes(), std::vector<Engine::SceneId>{full->Scene()});
    // Only Hooked's unload counts: it had gone before the full load was asked for, so Main had no
    // scene to replace.
    EXPECT_EQ(unloadedEvents, 1);
    EXPECT_EQ(Named("Hooked"), 0);
    EXPECT_EQ(Named("Camera"), 1);
}

TEST_F(SceneLifetimeTest, ARefusedTemplateLeavesNothingBehind)
{
    Engine::LoadErrors errors;
    // Done before counting, so the holder and this template are part of the baseline and are not
    // taken for leftovers.
    ASSERT_TRUE(resources.Template("Templates/Pair", errors).IsValid()) << "the holder exists";
    // Destroyed objects may still be counted until they are flushed, so a flush comes before each
    // count.
    world.FlushDestroyed();
    const std::size_t before = world.ObjectCount();

    // A nested template built while the refused one was being built is good
    // on its own and stays (one object: the leaf).
    struct Case
    {
        const char* broken;
        std::size_t kept;
    };
    // BrokenAroundLeaf has to come last: the leaf it leaves stays in the world and would add one
    // to the count of any case after it.
    for (const Case c :
         {Case{"Templates/Loop", 0}, Case{"Templates/BadField", 0}, Case{"Templates/BrokenAroundLeaf", 1}})
    {
        SCOPED_TRACE(c.broken);
        // The second attempt must be refused again and leave the same count, so failures do not
        // pile up and the kept leaf is not built twice.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            errors.clear();
            EXPECT_FALSE(resources.Template(c.broken, errors).IsValid());
            EXPECT_FALSE(errors.empty());
            world.FlushDestroyed();
            EXPECT_EQ(world.ObjectCount(), before + c.kept) << "attempt " << attempt;
        }
    }
    errors.clear();
    // The leaf was built inside BrokenAroundLeaf, so asking for it by name must not add an object:
    // the count stays at the baseline plus one.
    Engine::Ref<Engine::GameObject> leaf = resources.Template("Templates/Leaf", errors);
    ASSERT_TRUE(leaf.IsValid());
    world.FlushDestroyed();
    EXPECT_TRUE(leaf.IsValid());
    EXPECT_EQ(world.ObjectCount(), before + 1) << "the cached leaf, not a second one";
}

} // namespace
