/*
 * Runs the dependency container against a live world and checks what it hands out: which instance,
 * from which context, made when, and for how long it lives. GoogleTest builds a new fixture for
 * each test, so bindings and objects do not carry over from one test to another. Tests bind types
 * in the root context or in a child of it, resolve them directly or through a component's Inject,
 * then compare pointers, values or error text. Lookup goes from a child context up to its parents,
 * and several tests rest on that direction. Objects made in the world go in two steps, so lifetime
 * tests drop the owner first and then call FlushDestroyed.
 */
#include "engine/container/Container.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Engine::Container;
using Engine::ContainerError;
using Engine::Ref;

// A stand-in for the level root that the session controller swaps.
class Level final : public Engine::Component
{
    VL_COMPONENT(Level)
};

class Session final : public Engine::Component
{
    VL_COMPONENT(Session)
public:
    // Tests reassign this between injections; the getter bindings read it afresh, so no rebinding
    // is needed when the level changes.
    Ref<Level> current;
    Ref<Level> CurrentLevel() const { return current; }
};

class LevelUser final : public Engine::Component
{
    VL_COMPONENT(LevelUser)
public:
    Ref<Level> level;
    // Starts at -1, a value no test binds, so a 5 found here can only have come through injection.
    int levelIndex = -1;
    bool injectedBeforeAwake = false;
    bool awake = false;
    void Inject(Engine::Injection& in) override
    {
        in.Get(level);
        in.Optional(levelIndex, "LevelIndex");
        // Awake sets the flag read here, so this stays true only if injection ran first. A
        // component injected after waking would record false.
        injectedBeforeAwake = !awake;
    }

protected:
    void Awake() override { awake = true; }
};

struct ISound
{
    virtual ~ISound() = default;
    virtual int Volume() const = 0;
};
struct IHaptics
{
    virtual ~IHaptics() = default;
};
// Two polymorphic bases let one object be reached through two unrelated interfaces; the virtual
// destructors also make the bases usable with dynamic_cast.
struct Feedback final : ISound, IHaptics
{
    int Volume() const override { return 7; }
};

class Countdown final : public Engine::Component
{
    VL_COMPONENT(Countdown)
};

// NeedsA and NeedsB hold pointers to each other, so one must be declared ahead, and NeedsA::Inject
// is defined only once NeedsB is complete.
struct NeedsB;
struct NeedsA
{
    std::shared_ptr<NeedsB> b;
    void Inject(Engine::Injection& in);
};
struct NeedsB
{
    std::shared_ptr<NeedsA> a;
    void Inject(Engine::Injection& in) { in.Get(a); }
};
void NeedsA::Inject(Engine::Injection& in)
{
    in.Get(b);
}

struct Ping
{
    VL_TYPE_NAME(Ping);
};

class ContainerTest : public ::testing::Test
{
protected:
    // The world must stay declared before the context that is built on it: members are destroyed
    // in reverse order, so main goes while the world still exists.
    Engine::World world;
    Container main{world, "Main Scene"};
};

TEST_F(ContainerTest, TransientGetterYieldsTheCurrentLevelAtEachInjection)
{
    auto* session = world.CreateObject("session").AddComponent<Session>();
    main.BindComponent(*session);
    // The getter runs on the bound Session whenever a Level is injected. Being transient, its
    // result is not kept; a cached one would pin the first level, here an empty reference.
    main.Bind<Level>().FromResolveGetter<Session>([](Session& s) { return s.CurrentLevel(); }).AsTransient();

    LevelUser* early = main.NewComponentOnNewObject<LevelUser>("early");
    EXPECT_FALSE(early->level.IsValid()) << "no level loaded yet: an empty reference";

    session->current = world.CreateObject("level 1").AddComponent<Level>();
    LevelUser* first = main.NewComponentOnNewObject<LevelUser>("first");
    session->current = world.CreateObject("level 2").AddComponent<Level>();
    LevelUser* second = main.NewComponentOnNewObject<LevelUser>("second");
    EXPECT_EQ(first->level->Owner().Name(), "level 1") << "earlier injections keep the old level";
    EXPECT_EQ(second->level->Owner().Name(), "level 2");
    EXPECT_TRUE(second->injectedBeforeAwake);
}

TEST_F(ContainerTest, TransientComponentsAreDistinctAndCopiedIntoSubContexts)
{
    // Both contexts are asked for the same contract: a and b come from main, c from the child, and
    // transient scope makes all three different objects. With no object name given, the new object
    // takes the component's type name.
    main.Bind<Countdown>().FromNewComponentOnNewObject().AsTransient().Lazy().CopyIntoAllSubContainers();
    Container& level = main.CreateSubContainer("Level");
    const Ref<Countdown> a = main.Resolve<Ref<Countdown>>();
    const Ref<Countdown> b = main.Resolve<Ref<Countdown>>();
    const Ref<Countdown> c = level.Resolve<Ref<Countdown>>();
    EXPECT_TRUE(a && b && c);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_NE(b.Get(), c.Get());
    EXPECT_EQ(a->Owner().Name(), "Countdown");
}

TEST_F(ContainerTest, ScopesAndMultiContractRegistrations)
{
    main.Bind<ISound, IHaptics>().FromNew<Feedback>().AsSingle();
    auto sound = main.Resolve<std::shared_ptr<ISound>>();
    auto haptics = main.Resolve<std::shared_ptr<IHaptics>>();
    EXPECT_EQ(sound->Volume(), 7);
    // The two interface pointers point at different base parts of the object, so they can't be
    // compared directly. Casting both down to Feedback gives addresses that can.
    EXPECT_EQ(dynamic_cast<Feedback*>(sound.get()), dynamic_cast<Feedback*>(haptics.get()))
        << "one registration, two contracts, one instance";

    // A separate registration under the concrete type, yet it must give the instance already made
    // for the interfaces: the single is shared by implementation, not by contract.
    main.Bind<Feedback>().FromNew<Feedback>().AsSingle();
    EXPECT_EQ(main.Resolve<std::shared_ptr<Feedback>>().get(), dynamic_cast<Feedback*>(sound.get()))
        << "single: one instance of an implementation per context";

    struct Plain
    {
    };
    // FromNew without a type builds the contract type itself. The ids keep the two registrations
    // of Plain apart, so each can have its own scope.
    main.Bind<Plain>("cached").FromNew().AsCached();
    main.Bind<Plain>("fresh").FromNew().AsTransient();
    EXPECT_EQ(main.Resolve<std::shared_ptr<Plain>>("cached"), main.Resolve<std::shared_ptr<Plain>>("cached"));
    EXPECT_NE(main.Resolve<std::shared_ptr<Plain>>("fresh"), main.Resolve<std::shared_ptr<Plain>>("fresh"));
}

TEST_F(ContainerTest, ChildContextSeesItsOwnValuesAndItsParentsServices)
{
    main.Bind<ISound>().FromNew<Feedback>().AsSingle();
    Container& level = main.CreateSubContainer("Level 3");
    level.BindValue(2, "LevelIndex");
    level.BindValue(std::string("Forest"), "Name");
    EXPECT_EQ(level.Resolve<int>("LevelIndex"), 2);
    EXPECT_EQ(level.Resolve<std::string>("Name"), "Forest");
    EXPECT_EQ(level.Resolve<std::shared_ptr<ISound>>()->Volume(), 7);
    // Lookup does not go downwards: the value bound in the child stays invisible to its parent.
    EXPECT_FALSE(main.CanResolve<int>("LevelIndex"));
    try
    {
        (void)main.Resolve<int>("LevelIndex");
        // Reached only if Resolve returned normally, so a missing exception fails the test instead
        // of passing unnoticed.
        FAIL() << "expected a missing-binding error";
    }
    catch (const ContainerError& error)
    {
        EXPECT_STREQ(error.what(), "No binding for int (id \"LevelIndex\") in context \"Main Scene\"");
    }
}

TEST_F(ContainerTest, MissingAndCyclicDependenciesAreClearErrors)
{
    Container& level = main.CreateSubContainer("Level");
    try
    {
        (void)level.Resolve<Ref<Level>>();
        FAIL();
    }
    catch (const ContainerError& error)
    {
        const std::string message = error.what();
        EXPECT_NE(message.find("No binding for"), std::string::npos);
        EXPECT_NE(message.find("Level"), std::string::npos);
        // The message lists the contexts searched, innermost first: the child where the request
        // began, then its parent.
        EXPECT_NE(message.find("\"Level\" < \"Main Scene\""), std::string::npos) << message;
    }

    // Resolving NeedsA injects a NeedsB, whose own injection asks for the NeedsA still being made.
    // The container must report that loop rather than recurse without end.
    main.Bind<NeedsA>().FromNew().AsSingle();
    main.Bind<NeedsB>().FromNew().AsSingle();
    try
    {
        (void)main.Resolve<std::shared_ptr<NeedsA>>();
        FAIL();
    }
    catch (const ContainerError& error)
    {
        EXPECT_NE(std::string(error.what()).find("Cyclic dependency"), std::string::npos) << error.what();
    }
}

TEST_F(ContainerTest, EagerServicesAreMadeAtStartInOrder)
{
    std::vector<std::string> made;
    main.Bind<int>("first")
        .FromMethod(
            [&](Container&)
            {
                made.push_back("first");
                return 1;
            })
        .AsSingle()
        .NonLazy();
    main.Bind<int>("lazy")
        .FromMethod(
            [&](Container&)
            {
                made.push_back("lazy");
                return 2;
            })
        .AsSingle();
    main.Bind<int>("second")
        .FromMethod(
            [&](Container&)
            {
                made.push_back("second");
                return 3;
            })
        .AsSingle()
        .NonLazy();
    // Start makes the two NonLazy bindings in the order they were bound. "lazy" was bound between
    // them but is not resolved here, so its method does not run and made holds two entries.
    main.Start();
    EXPECT_EQ(made, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(main.Resolve<int>("second"), 3);
    EXPECT_EQ(made.size(), 2u) << "cached, not made twice";
}

TEST_F(ContainerTest, SubContainerPerResolveAndListsAndGroups)
{
    // The inner single is one per sub-context, while the outer transient opens a new sub-context
    // for each resolve. Two resolves therefore give two different objects.
    main.Bind<Countdown>()
        .FromSubContainerResolve([](Container& sub)
                                 { sub.Bind<Countdown>().FromNewComponentOnNewObject().AsSingle(); })
        .AsTransient();
    EXPECT_NE(main.Resolve<Ref<Countdown>>().Get(), main.Resolve<Ref<Countdown>>().Get())
        << "a new sub-context at each resolve";

    main.Bind<Session>().FromNewComponentOnNewObject("Default Controllers").AsSingle().NonLazy();
    main.Start();
    Ref<Session> user = main.Resolve<Ref<Session>>();
    // Asserts rather than expects, because the next line dereferences the parent.
    ASSERT_TRUE(user && user->Owner().GetTransform().Parent());
    EXPECT_EQ(user->Owner().GetTransform().Parent()->Owner().Name(), "Default Controllers");

    auto* a = world.CreateObject("a").AddComponent<Level>();
    auto* b = world.CreateObject("b").AddComponent<Level>();
    main.BindComponent(*a);
    Container& child = main.CreateSubContainer("child");
    child.BindComponent(*b);
    // main sees only a. The child sees its own b first and then a from main, which gives the order
    // checked below.
    EXPECT_EQ(main.Resolve<std::vector<Ref<Level>>>().size(), 1u);
    const auto all = child.Resolve<std::vector<Ref<Level>>>();
    ASSERT_EQ(all.size(), 2u) << "a list gathers this context's bindings, then its parents'";
    EXPECT_EQ(all[0].Get(), b);
    EXPECT_EQ(all[1].Get(), a);
}

TEST_F(ContainerTest, PerResolveContextsLiveAsLongAsWhatWasResolvedFromThem)
{
    struct State
    {
        // Comes from the same sub-context as the State itself, so it shows from outside whether
        // that context is still alive.
        Ref<Countdown> helper;
        void Inject(Engine::Injection& in) { in.Get(helper); }
    };
    main.Bind<State>()
        .FromSubContainerResolve(
            [](Container& sub)
            {
                sub.Bind<Countdown>().FromNewComponentOnNewObject().AsSingle();
                sub.Bind<State>().FromNew().AsSingle();
            })
        .AsTransient();
    auto state = main.Resolve<std::shared_ptr<State>>();
    // Copied out before the reset, because the State that holds the original is about to go. The
    // copy does not keep the component alive; it only tells whether it still exists.
    Ref<Countdown> helper = state->helper;
    ASSERT_TRUE(helper.IsValid());
    state.reset();
    world.FlushDestroyed();
    EXPECT_FALSE(helper.IsValid()) << "dropping the state drops its context and what the context made";
}

TEST_F(ContainerTest, InstantiatedTemplatesAreInjectedInactiveObjectsToo)
{
    main.BindValue(5, "LevelIndex");
    auto* session = world.CreateObject("session").AddComponent<Session>();
    main.BindComponent(*session);
    // LevelUser asks for a Level unconditionally, so a binding must exist even though the session
    // holds no level and the reference arrives empty.
    main.Bind<Level>().FromResolveGetter<Session>([](Session& s) { return s.CurrentLevel(); }).AsTransient();

    Engine::GameObject& tmpl = world.CreateObject("template");
    // Switched off before the LevelUser is added beneath it, so the copy is inactive too: it must
    // be injected although Awake has not run.
    tmpl.SetActive(false);
    world.CreateObject("hidden", &tmpl.GetTransform()).AddComponent<LevelUser>();
    Engine::GameObject* copy = main.Instantiate(tmpl);
    auto* user = copy->GetComponentInChildren<LevelUser>(true);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->levelIndex, 5);
    EXPECT_FALSE(user->awake);
}

TEST_F(ContainerTest, ComponentsGetTheBusOfTheContextThatInjectsThem)
{
    main.InstallSignalBus();
    main.Bus()->DeclareSignal<Ping>();
    Container& level = main.CreateSubContainer("Level");
    level.InstallSignalBus();
    EXPECT_EQ(main.Resolve<std::shared_ptr<Engine::SignalBus>>().get(), main.Bus());
    EXPECT_EQ(level.Resolve<std::shared_ptr<Engine::SignalBus>>().get(), level.Bus());
    int pings = 0;
    // Declared after pings, which its handler writes to, so the connection is destroyed before the
    // counter.
    Engine::ScopedConnection connection = level.Bus()->Subscribe<Ping>([&](const Ping&) { ++pings; });
    main.Bus()->Fire(Ping{});
    EXPECT_EQ(pings, 1) << "declared in main, subscribed from the level";
}

TEST_F(ContainerTest, ContextOwnsTheObjectsItMade)
{
    // Lives outside the inner block so that it can be checked once the context is gone.
    Ref<Countdown> made;
    {
        Container level(main, "Level");
        level.Bind<Countdown>().FromNewComponentOnNewObject().AsSingle();
        made = level.Resolve<Ref<Countdown>>();
        EXPECT_TRUE(made.IsValid());
    }
    world.FlushDestroyed();
    EXPECT_FALSE(made.IsValid());
}

struct Difficulty
{
    VL_TYPE_NAME(Difficulty);
    // The default of 0 matches neither 1 nor 2, so an object the container default-constructed
    // instead of taking from its source would fail the level checks.
    int level = 0;
};

class DifficultyHolder final : public Engine::Component
{
    VL_COMPONENT(DifficultyHolder)
public:
    std::shared_ptr<Difficulty> easy = std::make_shared<Difficulty>(Difficulty{1});
    std::shared_ptr<Difficulty> hard = std::make_shared<Difficulty>(Difficulty{2});
};

TEST_F(ContainerTest, SinglesFromDifferentSourcesOfOneTypeAreNotShared)
{
    // A default-constructible type bound twice, under two ids, each with a
    // source of its own: "hard" must not hand out "easy"'s object.
    struct Case
    {
        const char* name;
        std::function<void(Container&, const char* id, int level)> bind;
    };
    auto* holder = world.CreateObject("holder").AddComponent<DifficultyHolder>();
    // Bound in main, not in the contexts made per case; the getter case finds the holder through
    // the parent.
    main.BindComponent(*holder);
    const Case cases[] = {
        {"FromMethod",
         [](Container& c, const char* id, int level)
         {
             c.Bind<Difficulty>(id)
                 .FromMethod([level](Container&) { return std::make_shared<Difficulty>(Difficulty{level}); })
                 .AsSingle();
         }},
        {"FromInstance",
         [](Container& c, const char* id, int level) {
             c.Bind<Difficulty>(id).FromInstance(std::make_shared<Difficulty>(Difficulty{level})).AsSingle();
         }},
        {"FromResolveGetter",
         [](Container& c, const char* id, int level)
         {
             c.Bind<Difficulty>(id)
                 .FromResolveGetter<DifficultyHolder>([level](DifficultyHolder& h)
                                                      { return level == 1 ? h.easy : h.hard; })
                 .AsSingle();
         }},
        {"FromSubContainerResolve",
         [](Container& c, const char* id, int level)
         {
             // The id belongs to the outer binding only. Inside its sub-context the instance is
             // bound without one, and that is what the outer binding resolves.
             c.Bind<Difficulty>(id)
                 .FromSubContainerResolve(
                     [level](Container& sub)
                     { sub.BindInstance(std::make_shared<Difficulty>(Difficulty{level})); })
                 .AsSingle();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new context for each source lets the ids "easy" and "hard" be used again and keeps one
        // case's singles away from the next.
        Container context(main, c.name);
        c.bind(context, "easy", 1);
        c.bind(context, "hard", 2);
        const auto easy = context.Resolve<std::shared_ptr<Difficulty>>("easy");
        const auto hard = context.Resolve<std::shared_ptr<Difficulty>>("hard");
        EXPECT_EQ(easy->level, 1);
        EXPECT_EQ(hard->level, 2);
        EXPECT_NE(easy, hard);
        EXPECT_EQ(context.Resolve<std::shared_ptr<Difficulty>>("hard"), hard) << "still one per binding";
    }
}

struct Farewell
{
    VL_TYPE_NAME(Farewell);
    std::string who;
};

// Says goodbye on its context's bus when it goes.
class Leaver final : public Engine::Component
{
    VL_COMPONENT(Leaver)
public:
    // Shared ownership matters here: the component outlives its context until the flush, and its
    // last calls still need the bus.
    std::shared_ptr<Engine::SignalBus> bus;
    void Inject(Engine::Injection& in) override { in.Get(bus); }

protected:
    void OnDisable() override { bus->TryFire(Farewell{"disable"}); }
    void OnDestroy() override { bus->TryFire(Farewell{"destroy"}); }
};

TEST_F(ContainerTest, ObjectsOfAGoneContextMayStillUseItsBusUntilTheyAreFlushed)
{
    main.InstallSignalBus();
    main.Bus()->DeclareSignal<Farewell>();
    std::vector<std::string> heard;
    Engine::ScopedConnection connection =
        main.Bus()->Subscribe<Farewell>([&](const Farewell& farewell) { heard.push_back(farewell.who); });
    // Without its own bus the leaver gets main's through the parent. With one, it fires on the
    // level's bus after that context is gone, and the farewell must still reach the subscriber in
    // main, where the signal was declared.
    for (const bool withItsOwnBus : {false, true})
    {
        SCOPED_TRACE(withItsOwnBus);
        heard.clear();
        Ref<Leaver> leaver;
        {
            Container level(main, "Level");
            if (withItsOwnBus)
                level.InstallSignalBus();
            leaver = level.NewComponentOnNewObject<Leaver>("leaver");
        }
        EXPECT_TRUE(leaver.IsValid()) << "destroyed at the flush, not before";
        world.FlushDestroyed();
        EXPECT_FALSE(leaver.IsValid());
        // Exactly one farewell from each callback, with OnDisable ahead of OnDestroy.
        EXPECT_EQ(heard, (std::vector<std::string>{"disable", "destroy"}));
    }
}

} // namespace
