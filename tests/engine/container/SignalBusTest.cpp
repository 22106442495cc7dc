/*
 * Exercises a typed signal bus through its public calls. A signal type has to be declared on a bus
 * or on its parent before Fire or Subscribe accepts it; the declaration also holds the policy for
 * a signal that nobody listens to. Fire runs the handlers before it returns, so the tests let
 * handlers write to local variables and compare those right after the call. FailureCapture and
 * LogCapture objects, created before the calls they observe, collect reported failures and log
 * lines for counting. The fixture at the end links two buses to show what passes between parent
 * and child.
 */
#include "engine/container/SignalBus.h"

#include "engine/support/Capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SignalBusTestSignals
{
struct PlaySignal
{
    // Messages quote this bare name: the tests search for 'PlaySignal' with its quotes, which a
    // name with a namespace in front would not match.
    VL_TYPE_NAME(PlaySignal);
};
struct ReviveSignal
{
    VL_TYPE_NAME(ReviveSignal);
};
struct LevelFinishedSignal
{
    // The macro has to leave the struct an aggregate, because signals are built by position, as in
    // LevelFinishedSignal{3, true}. The static_assert in TypeNameTest guards this; changing the
    // field order would change what such calls mean.
    VL_TYPE_NAME(LevelFinishedSignal);
    int level = 0;
    bool success = false;
};
struct CurrencyAwardedSignal
{
    VL_TYPE_NAME(CurrencyAwardedSignal);
    int amount = 0;
};
struct ComputerDieSignal
{
    VL_TYPE_NAME(ComputerDieSignal);
    int opponent = 0;
};
// No VL_TYPE_NAME: named by the compiler.
struct UnnamedSignal
{
};
// Does not borrow its base's name.
struct DerivedSignal : PlaySignal
{
};
} // namespace SignalBusTestSignals

namespace
{

using namespace SignalBusTestSignals;
using Engine::Connection;
using Engine::SignalBus;
using TestSupport::FailureCapture;
using TestSupport::LogCapture;
using ELevel = Engine::Log::ELevel;

TEST(SignalBusTest, DeliversSynchronouslyInSubscriptionOrder)
{
    SignalBus bus("Main");
    bus.DeclareSignal<LevelFinishedSignal>();
    std::vector<std::string> calls;
    Connection a = bus.Subscribe<LevelFinishedSignal>(
        [&](const LevelFinishedSignal& s)
        { calls.push_back("a" + std::to_string(s.level) + (s.success ? "+" : "-")); });
    // A handler may leave out the signal parameter when it does not need the data.
    Connection b = bus.Subscribe<LevelFinishedSignal>([&] { calls.push_back("b"); });
    // Level 3 with success true makes the first handler write "a3+", and "b" follows because it
    // subscribed second.
    bus.Fire(LevelFinishedSignal{3, true});
    EXPECT_EQ(calls, (std::vector<std::string>{"a3+", "b"}));
}

TEST(SignalBusTest, StrictFireOfAnUndeclaredSignalNamesSignalAndBus)
{
    FailureCapture failures;
    LogCapture log;
    SignalBus bus("Level 4");
    bus.Fire(PlaySignal{});
    // ASSERT rather than EXPECT, since the next lines index the first message. The strict Fire
    // reports its failure and returns, so the test goes on.
    ASSERT_EQ(failures.Messages().size(), 1u);
    EXPECT_NE(failures.Messages()[0].find("'PlaySignal'"), std::string::npos) << failures.Messages()[0];
    EXPECT_NE(failures.Messages()[0].find("'Level 4'"), std::string::npos) << failures.Messages()[0];

    // Tolerant fire: nothing at all.
    EXPECT_FALSE(bus.TryFire(PlaySignal{}));
    EXPECT_EQ(failures.Messages().size(), 1u);
    // The log has been captured since before the strict Fire, so this also shows that the reported
    // failure wrote no captured log line.
    EXPECT_TRUE(log.Lines().empty());

    // Subscribing to it is refused too.
    Connection connection = bus.Subscribe<PlaySignal>([] {});
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(failures.Messages().size(), 2u);
}

TEST(SignalBusTest, HandlersMayUnsubscribeAndSubscribeWhileFiring)
{
    SignalBus bus("Main");
    bus.DeclareSignal<PlaySignal>();
    std::vector<std::string> calls;
    // The handlers capture these by reference and read them only while firing, so they have to be
    // declared before the lambdas and assigned before Fire.
    Connection self;
    Connection victim;
    Connection added;
    self = bus.Subscribe<PlaySignal>(
        [&]
        {
            calls.push_back("self");
            bus.Unsubscribe(self);
        });
    Connection killer = bus.Subscribe<PlaySignal>(
        [&]
        {
            calls.push_back("killer");
            // The victim subscribed after the killer and has not run yet in this Fire; the
            // disconnection must already count in the same round.
            victim.Disconnect();
            // A handler added during a Fire is first called by the next Fire, so "added" is
            // missing from the first list.
            added = bus.Subscribe<PlaySignal>([&] { calls.push_back("added"); });
        });
    victim = bus.Subscribe<PlaySignal>([&] { calls.push_back("victim"); });

    bus.Fire(PlaySignal{});
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer"}));
    calls.clear();
    // Without this the second Fire would run the killer again, which would record "killer" and
    // subscribe another "added" handler.
    killer.Disconnect();
    bus.Fire(PlaySignal{});
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// One row of the policy table. The counts are per fire; the test fires twice without a subscriber
// and therefore expects twice each number.
struct MissingSubscriberCase
{
    const char* name;
    void (*declare)(SignalBus&);
    std::size_t warnings;
    std::size_t failures;
};

TEST(SignalBusTest, MissingSubscriberPolicy)
{
    const MissingSubscriberCase cases[] = {
        {"default warns", [](SignalBus& bus) { bus.DeclareSignal<CurrencyAwardedSignal>(); }, 1, 0},
        {"optional is silent",
         [](SignalBus& bus) { bus.DeclareSignal<CurrencyAwardedSignal>().OptionalSubscriber(); }, 0, 0},
        {"required is an error",
         [](SignalBus& bus) { bus.DeclareSignal<CurrencyAwardedSignal>().RequireSubscriber(); }, 0, 1},
    };
    for (const MissingSubscriberCase& c : cases)
    {
        FailureCapture failures;
        LogCapture log;
        SignalBus bus("Main");
        c.declare(bus);
        bus.Fire(CurrencyAwardedSignal{5});
        // TryFire returns true because the signal is declared, even though nobody listens, and the
        // missing-subscriber policy applies to it as it does to Fire.
        EXPECT_TRUE(bus.TryFire(CurrencyAwardedSignal{5}));
        const std::vector<std::string> warnings = log.Texts(ELevel::Warning);
        EXPECT_EQ(warnings.size(), 2 * c.warnings) << c.name;
        if (!warnings.empty())
        {
            EXPECT_EQ(warnings[0],
                      "[SignalBus] Signal 'CurrencyAwardedSignal' fired on signal bus 'Main' has no "
                      "subscriber");
        }
        EXPECT_EQ(failures.Messages().size(), 2 * c.failures) << c.name;

        // With a subscriber, no policy applies.
        Connection listener = bus.Subscribe<CurrencyAwardedSignal>([] {});
        // Only the log is emptied. The failures keep their earlier count, so the check below
        // expects the same total as before.
        log.Clear();
        bus.Fire(CurrencyAwardedSignal{5});
        EXPECT_TRUE(log.Lines().empty()) << c.name;
        EXPECT_EQ(failures.Messages().size(), 2 * c.failures) << c.name;
    }
}

class ContextBusTest : public testing::Test
{
protected:
    ContextBusTest() : mMain("Main"), mLevel(std::make_unique<SignalBus>("Level", mMain))
    {
        mMain.DeclareSignal<ReviveSignal>();
        mMain.DeclareSignal<LevelFinishedSignal>().OptionalSubscriber();
        mLevel->DeclareSignal<ComputerDieSignal>();
    }

    // Declared before the level bus, which is built with a reference to it; members are destroyed
    // in reverse order, so the child goes first.
    SignalBus mMain;
    std::unique_ptr<SignalBus> mLevel;
};

TEST_F(ContextBusTest, ChildSeesParentDeclarationsAndReachesTheirSubscribers)
{
    std::vector<std::string> calls;
    // The session controller listens in the main context; the level fires.
    Connection session = mMain.Subscribe<LevelFinishedSignal>(
        [&](const LevelFinishedSignal& s) { calls.push_back("session " + std::to_string(s.level)); });
    EXPECT_TRUE(mLevel->IsDeclared<LevelFinishedSignal>());
    // The level bus has no declaration of its own for this signal, so the fire reaches the
    // subscribers of the parent's declaration.
    mLevel->Fire(LevelFinishedSignal{2, true});
    // Opponents subscribe through the level; the revive screen fires in main.
    Connection opponent = mLevel->Subscribe<ReviveSignal>([&] { calls.push_back("opponent"); });
    mMain.Fire(ReviveSignal{});
    EXPECT_EQ(calls, (std::vector<std::string>{"session 2", "opponent"}));
}

TEST_F(ContextBusTest, ParentDoesNotSeeChildDeclarations)
{
    FailureCapture failures;
    EXPECT_FALSE(mMain.IsDeclared<ComputerDieSignal>());
    mMain.Fire(ComputerDieSignal{1});
    EXPECT_EQ(failures.Messages().size(), 1u);
    EXPECT_FALSE(mMain.TryFire(ComputerDieSignal{1}));
}

TEST_F(ContextBusTest, SubscriptionsMadeThroughAChildEndWithIt)
{
    int opponentCalls = 0;
    int sessionCalls = 0;
    Connection opponent = mLevel->Subscribe<ReviveSignal>([&] { ++opponentCalls; });
    Connection session = mMain.Subscribe<ReviveSignal>([&] { ++sessionCalls; });
    // The signal is declared on the main bus, yet the opponent's subscription ends because it was
    // made through the level bus. Its Connection outlives that bus and can still be asked for its
    // state.
    mLevel.reset(); // the level is unloaded
    mMain.Fire(ReviveSignal{});
    EXPECT_EQ(opponentCalls, 0);
    EXPECT_EQ(sessionCalls, 1);
    EXPECT_FALSE(opponent.IsConnected());
}

TEST_F(ContextBusTest, ChildDeclarationHidesTheParents)
{
    // Not a duplicate, since the first declaration sits on another bus. From here the level bus
    // uses its own subscribers for this signal, and firing there no longer reaches those on the
    // main bus.
    mLevel->DeclareSignal<ReviveSignal>();
    int mainCalls = 0;
    int levelCalls = 0;
    Connection main = mMain.Subscribe<ReviveSignal>([&] { ++mainCalls; });
    Connection level = mLevel->Subscribe<ReviveSignal>([&] { ++levelCalls; });
    mLevel->Fire(ReviveSignal{});
    EXPECT_EQ(levelCalls, 1);
    EXPECT_EQ(mainCalls, 0);
}

TEST(SignalBusTest, DeclaringTwiceOnOneBusIsReported)
{
    FailureCapture failures;
    SignalBus bus("Main");
    bus.DeclareSignal<PlaySignal>().OptionalSubscriber();
    // The repeated declaration still returns something that can be chained, but the policy set on
    // it has no effect. Had it replaced the first, the Fire below would add a second failure.
    bus.DeclareSignal<PlaySignal>().RequireSubscriber(); // ignored
    ASSERT_EQ(failures.Messages().size(), 1u);
    EXPECT_NE(failures.Messages()[0].find("'PlaySignal'"), std::string::npos);
    bus.Fire(PlaySignal{});
    EXPECT_EQ(failures.Messages().size(), 1u) << "the first declaration (optional) stays";
}

TEST(TypeNameTest, DeclaredNamesAndCompilerNames)
{
    EXPECT_EQ(Engine::TypeName<LevelFinishedSignal>(), "LevelFinishedSignal");
    // Const and reference are stripped before the name is looked up.
    EXPECT_EQ(Engine::TypeName<const LevelFinishedSignal&>(), "LevelFinishedSignal");
    EXPECT_EQ(Engine::TypeName<UnnamedSignal>(), "SignalBusTestSignals::UnnamedSignal");
    // DerivedSignal inherits the name declared in PlaySignal, so the lookup has to notice that the
    // name belongs to another type and use the compiler's name instead.
    EXPECT_EQ(Engine::TypeName<DerivedSignal>(), "SignalBusTestSignals::DerivedSignal");
    EXPECT_EQ(Engine::TypeName<int>(), "int");
    static_assert(std::is_aggregate_v<LevelFinishedSignal>);
}

} // namespace
