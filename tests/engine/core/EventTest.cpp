/*
 * Drives an event through the cases where its handler list is disturbed while a raise is running:
 * handlers that unsubscribe, subscribe, throw, raise again or destroy the event. Handlers capture
 * the test's locals by reference and record each call there, so the record shows who ran and in
 * which order. Connections are the handles that end a subscription, and the scoped kind ends it
 * when it leaves scope. The later tests add nesting, where a raise started inside a handler
 * finishes before the outer one resumes.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Engine::Connection;
using Engine::Event;
using Engine::ScopedConnection;

TEST(EventTest, DeliversInSubscriptionOrderWithArguments)
{
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    Connection a =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    Connection b =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax1", "bx1"}));
}

TEST(EventTest, SubscriptionChangesWhileRaising)
{
    Event<> event;
    std::vector<std::string> calls;
    Connection self;
    Connection later;
    // The handler captures the handle by reference because the handle is only filled in when
    // Subscribe returns; a copy taken here would still be empty.
    self = event.Subscribe(
        [&]
        {
            calls.push_back("self");
            self.Disconnect();
        });
    Connection second = event.Subscribe(
        [&]
        {
            calls.push_back("second");
            later = event.Subscribe([&] { calls.push_back("later"); });
        });
    Connection third;
    // Subscribed before the handler it removes, so its turn comes first. The handle it disconnects
    // is assigned on the next line, again reached by reference.
    Connection killer = event.Subscribe([&] { third.Disconnect(); });
    third = event.Subscribe([&] { calls.push_back("third"); });

    event.Invoke();
    // Unsubscribed itself: ran once. Added during the raise: not called in it.
    // Removed by an earlier handler in the same raise: not called.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
    // The second handler subscribes a new one on every raise. Without this disconnect, the handler
    // added by the first raise would run in the next one and record "later".
    later.Disconnect();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(self.IsConnected());
    EXPECT_TRUE(second.IsConnected());
}

TEST(EventTest, ScopedConnectionDisconnectsWithItsOwnerAndOutlivesEvent)
{
    int calls = 0;
    auto event = std::make_unique<Event<>>();
    {
        ScopedConnection scoped = event->Subscribe([&] { ++calls; });
        event->Invoke();
    }
    // The scope has ended, so this raise finds no subscriber and the count stays at 1.
    event->Invoke();
    EXPECT_EQ(calls, 1);

    ScopedConnection dangling = event->Subscribe([&] { ++calls; });
    event.reset();
    dangling.Disconnect(); // the event is gone: harmless
    EXPECT_FALSE(dangling.IsConnected());
}

TEST(EventTest, HandlerMayDestroyTheEventsOwner)
{
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    Connection first = event->Subscribe(
        [&]
        {
            ++calls;
            // Destroys the event while its own Invoke is still on the stack. The handler after
            // this one must still run, which is why the final count is 2 and not 1.
            event.reset();
        });
    Connection second = event->Subscribe([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(calls, 2);
}

TEST(EventTest, AThrowingHandlerEndsTheRaiseCleanly)
{
    Event<> event;
    int after = 0;
    Connection thrower = event.Subscribe([] { throw std::runtime_error("boom"); });
    Connection counter = event.Subscribe([&] { ++after; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_FALSE(event.IsRaising()) << "the raise is over once the exception left it";

    // Removals are compacted again, and later raises behave.
    thrower.Disconnect();
    // The first raise never reached the counter, since the exception left at the handler before
    // it. With the thrower gone one subscriber remains, and the next raise brings its count from 0
    // to 1.
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Invoke();
    EXPECT_EQ(after, 1);

    // Nested raises unwind to the right depth.
    bool nestedThrew = false;
    Connection outer = event.Subscribe(
        [&]
        {
            if (nestedThrew)
                return;
            // Set before the nested raise, which calls this same handler again; the early return
            // then stops the recursion after one level.
            nestedThrew = true;
            Connection inner = event.Subscribe([] { throw std::runtime_error("inner"); });
            try
            {
                event.Invoke();
            }
            catch (const std::runtime_error&)
            {
            }
            inner.Disconnect();
            EXPECT_TRUE(event.IsRaising()) << "the outer raise is still going";
        });
    event.Invoke();
    EXPECT_TRUE(nestedThrew);
    EXPECT_FALSE(event.IsRaising());
}

TEST(EventTest, ANestedRaiseSupersedesTheOuterOne)
{
    // A model whose change event lets subscribers correct the value: the
    // last value each subscriber sees is the model's.
    struct Wallet
    {
        int value = 0;
        Event<int> changed;
        void Set(int amount)
        {
            // Stored before raising, so that a correction made by a handler stays: Set(-5) stores
            // -5, the nested Set(0) stores 0, and nothing writes -5 afterwards.
            value = amount;
            changed.Invoke(amount);
        }
    };
    struct Case
    {
        const char* name;
        int clampAt; // which subscriber clamps (0, 1 or 2)
    };
    for (const Case c : {Case{"first clamps", 0}, Case{"middle clamps", 1}, Case{"last clamps", 2}})
    {
        SCOPED_TRACE(c.name);
        Wallet wallet;
        std::vector<int> seen(3, 1000);
        std::vector<ScopedConnection> connections;
        // With the middle one clamping, Set(-5) shows -5 to subscribers 0 and 1, then the nested
        // Set(0) shows 0 to all three. The outer raise must stop there, or subscriber 2 would be
        // left with the stale -5.
        for (int i = 0; i < 3; ++i)
            connections.emplace_back(wallet.changed.Subscribe(
                [&, i](int amount)
                {
                    seen[i] = amount;
                    if (i == c.clampAt && amount < 0)
                        wallet.Set(0);
                }));
        wallet.Set(-5);
        EXPECT_EQ(wallet.value, 0);
        EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
        wallet.Set(7);
        EXPECT_EQ(seen, (std::vector<int>{7, 7, 7})) << "an ordinary raise reaches everyone";
    }
}

} // namespace
