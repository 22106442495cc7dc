/*
 * Pins down how promises behave: continuations run synchronously inside the call that settles a
 * promise, and a rejection skips steps until a Catch handles it. The tests settle promises by hand
 * with Resolve and Reject, and steps record what ran in locals captured by reference. Chains ended
 * with Done report an unhandled rejection through an event, which the UnhandledTest fixture
 * listens to, or through the log when nobody subscribes. The remaining tests cover All, Sequence
 * and chains long enough to exhaust the stack if settling recursed once per step.
 */
#include "engine/promise/Promise.h"
#include "engine/promise/PromiseCombinators.h"
#include "engine/promise/UnhandledRejection.h"

#include "support/FailureRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Engine::Promise;
using Engine::PromiseError;

TEST(PromiseTest, StepsRunSynchronouslyAndCarryValues)
{
    Promise<int> source;
    std::vector<std::string> seen;
    // The type changes along the chain: 21 becomes 42, the second step returns nothing, so the
    // third takes no argument and supplies the string. Traced through, seen ends as "doubled 42",
    // then "done".
    Promise<std::string> text = source.Then([](int n) { return n * 2; })
                                    .Then([&](int n) { seen.push_back("doubled " + std::to_string(n)); })
                                    .Then([] { return std::string("done"); });
    text.Then([&](const std::string& s) { seen.push_back(s); });
    EXPECT_TRUE(seen.empty());

    source.Resolve(21);
    // Everything ran inside Resolve.
    EXPECT_EQ(seen, (std::vector<std::string>{"doubled 42", "done"}));
    EXPECT_TRUE(text.IsResolved());

    // Chaining on a settled promise runs before Then returns.
    bool ran = false;
    text.Then([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(PromiseTest, StepReturningAPromiseIsFollowed)
{
    Promise<> first;
    Promise<int> inner;
    int got = 0;
    // The step returns Promise<int>, yet Then yields Promise<int> and not a nested promise. The
    // result takes over the outcome of inner, so running the step is not enough to settle it.
    Promise<int> chained = first.Then([&] { return inner; });
    chained.Then([&](int n) { got = n; });

    first.Resolve();
    EXPECT_TRUE(chained.IsPending()) << "waits for the inner promise";
    inner.Resolve(7);
    EXPECT_EQ(got, 7);

    Promise<> rejectedInner;
    // Resolved() is already settled, so the step runs during this Then call. The follower is
    // therefore waiting on rejectedInner before that promise is rejected.
    Promise<> follower = Engine::Resolved().Then([&] { return rejectedInner; });
    std::string error;
    follower.Catch([&](const PromiseError& e) { error = e.Message(); });
    rejectedInner.Reject("inner failed");
    EXPECT_EQ(error, "inner failed");
}

TEST(PromiseTest, AStepReturningThePromiseItSettlesIsRejectedAsACycle)
{
    // Such a promise could only wait for itself: it would never settle, and
    // the continuation would keep its own state alive.
    std::string thenError;
    {
        Promise<> source;
        Promise<> out;
        // The lambda captures out by reference, and source is still pending here, so the
        // assignment finishes before the step runs. When source resolves, the step returns the
        // very promise that its own result has to settle. With a source already settled, the step
        // would run before the assignment and return the old value of out.
        out = source.Then([&] { return out; });
        out.Catch([&](const PromiseError& error) { thenError = error.Message(); });
        source.Resolve();
        EXPECT_TRUE(out.IsRejected());
    }
    EXPECT_NE(thenError.find("chaining cycle"), std::string::npos) << thenError;

    std::string catchError;
    {
        Promise<int> source;
        Promise<int> out;
        // The same cycle built through a Catch handler, which is why source has to be rejected
        // rather than resolved to trigger it.
        out = source.Catch([&](const PromiseError&) { return out; });
        out.Catch([&](const PromiseError& error) { catchError = error.Message(); });
        source.Reject("first");
        EXPECT_TRUE(out.IsRejected());
    }
    EXPECT_NE(catchError.find("chaining cycle"), std::string::npos) << catchError;
}

TEST(PromiseTest, ContinuationOrderIsSubscriptionOrderDepthFirst)
{
    Promise<> source;
    std::vector<std::string> order;
    // The second step hangs off the promise returned by the first, not off source. Its "a2" still
    // comes before "b", because everything downstream of one continuation runs before the next
    // subscriber of source.
    source.Then([&] { order.push_back("a"); }).Then([&] { order.push_back("a2"); });
    source.Then([&] { order.push_back("b"); });
    source.Resolve();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a2", "b"}));
}

TEST(PromiseTest, ResolveInsideAStepRunsItsContinuationsBeforeReturning)
{
    // A timer resolves its promise and then raises its own event: the
    // promise's steps must have run by then, even when the timer completes
    // from inside another step.
    Promise<> outer;
    Promise<> nested;
    std::vector<std::string> order;
    nested.Then([&] { order.push_back("nested step"); });
    outer.Then(
        [&]
        {
            // The nested continuation has to finish inside this call. If it were queued until the
            // outer step returned, the two entries in order would be swapped.
            nested.Resolve();
            order.push_back("after nested resolve");
        });
    outer.Resolve();
    EXPECT_EQ(order, (std::vector<std::string>{"nested step", "after nested resolve"}));
}

TEST(PromiseTest, RejectionSkipsStepsAndReachesCatchIntact)
{
    int stepsRun = 0;
    std::string message;
    bool continued = false;
    Engine::Rejected("Screen MainScreen is still animating.")
        .Then([&] { ++stepsRun; })
        .Then([&] { ++stepsRun; })
        .Catch([&](const PromiseError& error) { message = std::string(error.Message()); })
        .Then([&] { continued = true; });
    EXPECT_EQ(stepsRun, 0);
    EXPECT_EQ(message, "Screen MainScreen is still animating.");
    EXPECT_TRUE(continued) << "the chain goes on after the handler";

    // Resolved: the handler is skipped and the chain also goes on.
    bool handled = false;
    continued = false;
    Engine::Resolved().Catch([&](const PromiseError&) { handled = true; }).Then([&] { continued = true; });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(continued);
}

TEST(PromiseTest, TypedCatchRecoversOrDropsTheValue)
{
    int value = 0;
    // The handler returns an int, so the rejection is replaced by a value and the following step
    // receives 5 as if nothing had failed.
    Engine::Rejected<int>("no level")
        .Catch([](const PromiseError&) { return 5; })
        .Then([&](int n) { value = n; });
    EXPECT_EQ(value, 5);

    // On a resolved promise the handler's 5 is ignored and the original 9 passes through.
    Engine::Resolved(9).Catch([](const PromiseError&) { return 5; }).Then([&](int n) { value = n; });
    EXPECT_EQ(value, 9);

    // A handler may also return a promise. This one is pending, so value stays at 9 until
    // replacement resolves with 11.
    Promise<int> replacement;
    Engine::Rejected<int>("x")
        .Catch([&](const PromiseError&) { return replacement; })
        .Then([&](int n) { value = n; });
    replacement.Resolve(11);
    EXPECT_EQ(value, 11);

    // A handler that returns nothing gives a value-less promise.
    Promise<> dropped = Engine::Resolved(3).Catch([](const PromiseError&) {});
    EXPECT_TRUE(dropped.IsResolved());
}

struct ThrowCase
{
    const char* name;
    std::function<void()> step;
    std::string expected;
};

TEST(PromiseTest, ExceptionsThrownInStepsBecomeRejections)
{
    // The message depends on what was thrown: a standard exception gives its what() text, a
    // PromiseError keeps its own message, and a thrown int, which carries no text, becomes a fixed
    // string.
    const std::vector<ThrowCase> cases = {
        {"std exception", [] { throw std::runtime_error("bad step"); }, "bad step"},
        {"promise error", [] { throw PromiseError("Tween is null"); }, "Tween is null"},
        {"anything else", [] { throw 42; }, "unknown exception"},
    };
    for (const ThrowCase& c : cases)
    {
        std::string message;
        bool laterStepRan = false;
        Engine::Resolved()
            .Then(c.step)
            .Then([&] { laterStepRan = true; })
            .Catch([&](const PromiseError& error) { message = std::string(error.Message()); });
        EXPECT_EQ(message, c.expected) << c.name;
        EXPECT_FALSE(laterStepRan) << c.name;
    }

    // A throwing handler rejects what follows it.
    std::string message;
    Engine::Rejected("first")
        .Catch([](const PromiseError&) { throw std::runtime_error("handler failed"); })
        .Catch([&](const PromiseError& error) { message = std::string(error.Message()); });
    EXPECT_EQ(message, "handler failed");
}

// Fixture that collects unhandled rejections raised while a test runs, as pairs of sender and
// message in the order they arrive.
class UnhandledTest : public testing::Test
{
protected:
    struct Report
    {
        std::string sender;
        std::string message;
    };

    UnhandledTest()
        : mConnection(Engine::UnhandledRejection().Subscribe(
              [this](const std::string& sender, const PromiseError& error) {
                  mReports.push_back({sender, std::string(error.Message())});
              }))
    {
    }

    // Declared before mConnection because the subscribed callback writes here. Members are
    // destroyed in reverse order, so the connection goes first and the vector outlives it.
    std::vector<Report> mReports;
    Engine::ScopedConnection mConnection;
};

TEST_F(UnhandledTest, ARejectedFinishedChainIsReportedExactlyOnce)
{
    Promise<> source;
    // The rejection passes through the whole chain without running a step, and only Done at the
    // end reports it. The argument of Done becomes the sender of the report.
    source.Then([] {}).Then([] { return Engine::Resolved(1); }).Then([](int) {}).Done("GameController");
    EXPECT_TRUE(mReports.empty());
    source.Reject("Screen Fade is still animating.");
    // ASSERT rather than EXPECT, since the next lines index into the vector and must not run if it
    // is empty.
    ASSERT_EQ(mReports.size(), 1u);
    EXPECT_EQ(mReports[0].sender, "GameController");
    EXPECT_EQ(mReports[0].message, "Screen Fade is still animating.");

    // Finishing an already rejected promise reports at once.
    Engine::Rejected("late").Done();
    ASSERT_EQ(mReports.size(), 2u);
    EXPECT_EQ(mReports[1].message, "late");
}

TEST_F(UnhandledTest, HandledOrResolvedChainsAndUnfinishedChainsAreNotReported)
{
    Engine::Rejected("caught").Catch([](const PromiseError&) {}).Done();
    Engine::Resolved().Then([] {}).Done();
    // Without Done nothing marks the chain as finished, so its rejection stays silent even though
    // no handler is attached.
    Engine::Rejected("not finished").Then([] {});
    EXPECT_TRUE(mReports.empty());
}

TEST_F(UnhandledTest, AThrowingReporterDoesNotJamTheEvent)
{
    TestSupport::LogCapture log;
    Engine::ScopedConnection thrower = Engine::UnhandledRejection().Subscribe(
        [](const std::string&, const PromiseError&) { throw std::runtime_error("reporter broke"); });
    Engine::Rejected("first").Done();
    // The exception thrown by the subscriber must not leave the event marked as being raised, or
    // later reports could be affected.
    EXPECT_FALSE(Engine::UnhandledRejection().IsRaising());
    thrower.Disconnect();
    Engine::Rejected("second").Done();
    // Two reports mean the fixture's subscriber also received "first", although another subscriber
    // threw during that same raise.
    ASSERT_EQ(mReports.size(), 2u);
    EXPECT_EQ(mReports[1].message, "second");
}

// Uses TEST and not the UnhandledTest fixture, whose constructor would add a subscriber and so
// prevent the fallback to the log.
TEST(PromiseUnhandledFallbackTest, WithoutASubscriberTheRejectionIsLogged)
{
    TestSupport::LogCapture log;
    Engine::Rejected("lost").Done("LevelLoader");
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Error),
              (std::vector<std::string>{"Unhandled promise exception from LevelLoader:\r\nlost"}));
}

TEST(PromiseTest, SettlingTwiceIsReportedAndTheFirstOutcomeStays)
{
    TestSupport::FailureRecorder failures;
    Promise<int> promise;
    int calls = 0;
    int seen = 0;
    promise.Then(
        [&](int n)
        {
            ++calls;
            seen = n;
        });
    promise.Resolve(1);
    promise.Resolve(2);
    promise.Reject("too late");
    // The recorder holds one message for each refused call: Resolve(2) and Reject("too late").
    EXPECT_EQ(failures.messages.size(), 2u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(promise.IsResolved());
    // A continuation added after the refused calls still sees the first value: 1 + 100 gives 101.
    promise.Then([&](int n) { seen = n + 100; });
    EXPECT_EQ(seen, 101);

    Promise<> rejected = Engine::Rejected("first");
    rejected.Resolve();
    // The count is cumulative: two failures from the first promise plus one from resolving an
    // already rejected one.
    EXPECT_EQ(failures.messages.size(), 3u);
    EXPECT_TRUE(rejected.IsRejected());
}

TEST(PromiseAllTest, WaitsForEveryPromise)
{
    Promise<> a;
    Promise<> b;
    bool done = false;
    Engine::All(a, b).Then([&] { done = true; });
    a.Resolve();
    EXPECT_FALSE(done);
    b.Resolve();
    EXPECT_TRUE(done);

    // An empty list has nothing to wait for, so the result is resolved at once instead of staying
    // pending forever.
    EXPECT_TRUE(Engine::All(std::vector<Promise<>>{}).IsResolved());
}

TEST(PromiseAllTest, ValuesComeInListOrderAndTheFirstRejectionWins)
{
    TestSupport::FailureRecorder failures;
    std::vector<Promise<int>> promises(3);
    std::vector<int> values;
    Engine::All(promises).Then([&](const std::vector<int>& v) { values = v; });
    // Settled in the order 2, 0, 1 on purpose, so that values collected by completion time would
    // read 3, 1, 2 and fail the check.
    promises[2].Resolve(3);
    promises[0].Resolve(1);
    promises[1].Resolve(2);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));

    std::pair<int, std::string> pair;
    Promise<std::string> name;
    // Promises of different types combine into a pair. The first is already resolved, so the
    // result waits for name alone.
    Engine::All(Engine::Resolved(4), name).Then([&](const std::pair<int, std::string>& p) { pair = p; });
    name.Resolve(std::string("four"));
    EXPECT_EQ(pair, (std::pair<int, std::string>(4, "four")));

    Promise<> x;
    Promise<> y;
    std::vector<std::string> errors;
    Engine::All(std::vector<Promise<>>{x, y})
        .Catch([&](const PromiseError& error) { errors.push_back(std::string(error.Message())); });
    // The later list entry is rejected first, which shows that the winner is decided by time and
    // not by position.
    y.Reject("y failed");
    x.Reject("x failed");
    EXPECT_EQ(errors, (std::vector<std::string>{"y failed"}));
    EXPECT_TRUE(failures.messages.empty()) << "a later outcome is not a double settle";
}

TEST(PromiseSequenceTest, RunsFactoriesOneAfterAnother)
{
    std::vector<Promise<>> steps(3);
    std::vector<int> started;
    std::vector<Engine::PromiseFactory> factories;
    for (int i = 0; i < 3; ++i)
        factories.push_back(
            [&, i]
            {
                started.push_back(i);
                return steps[i];
            });
    Promise<> all = Engine::Sequence(std::move(factories));
    // The first factory is called inside Sequence itself. A later one is called once the promise
    // before it resolves, so resolving steps[0] starts factory 1.
    EXPECT_EQ(started, (std::vector<int>{0}));
    steps[0].Resolve();
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    steps[1].Resolve();
    steps[2].Resolve();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(all.IsResolved());

    EXPECT_TRUE(Engine::Sequence({}).IsResolved());
}

TEST(PromiseSequenceTest, ARejectionOrAThrowStopsTheSequence)
{
    int laterCalls = 0;
    std::string message;
    Engine::Sequence({[] { return Engine::Resolved(); }, [] { return Engine::Rejected("step 2 failed"); },
                      [&]
                      {
                          ++laterCalls;
                          return Engine::Resolved();
                      }})
        .Catch([&](const PromiseError& error) { message = std::string(error.Message()); });
    EXPECT_EQ(message, "step 2 failed");
    EXPECT_EQ(laterCalls, 0);

    // The return type is spelled out because the body has no return statement, and the lambda
    // would otherwise deduce void instead of a promise.
    Engine::Sequence({[]() -> Promise<> {
        throw std::runtime_error("factory threw");
    }}).Catch([&](const PromiseError& error) { message = std::string(error.Message()); });
    EXPECT_EQ(message, "factory threw");
}

// Each of these used to be a recursion per step in naive promise designs.
TEST(PromiseDepthTest, LongChainsSettleWithoutDeepRecursion)
{
    constexpr int cSteps = 100000;
    {
        Promise<int> root;
        // Copies of a promise share one state, so settling root below also drives the chain that
        // is built from last.
        Promise<int> last = root;
        for (int i = 0; i < cSteps; ++i)
            last = last.Then([](int n) { return n + 1; });
        // The whole chain is still pending here, so this one call runs all 100000 steps. Starting
        // from 0 and adding 1 per step, the result equals cSteps.
        root.Resolve(0);
        int result = -1;
        last.Then([&](int n) { result = n; });
        EXPECT_EQ(result, cSteps);
    }
    {
        // Steps that return settled promises, and a rejection travelling the
        // whole length.
        Promise<> root;
        Promise<> last = root;
        for (int i = 0; i < cSteps; ++i)
            last = last.Then([] { return Engine::Resolved(); });
        std::string message;
        last.Catch([&](const PromiseError& error) { message = std::string(error.Message()); });
        root.Reject("end");
        EXPECT_EQ(message, "end");
    }
    {
        // A chain that never settles is released iteratively.
        Promise<> root;
        Promise<> last = root;
        for (int i = 0; i < cSteps; ++i)
            last = last.Then([] {});
    }
    {
        // These factories return settled promises, so Sequence runs through all of them within one
        // call and has to do so without nesting a call per factory.
        std::vector<Engine::PromiseFactory> factories(cSteps, [] { return Engine::Resolved(); });
        EXPECT_TRUE(Engine::Sequence(std::move(factories)).IsResolved());
    }
}

} // namespace
