#include "engine/core/Event.h"

#include <gtest/gtest.h>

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
    Connection killer = event.Subscribe([&] { third.Disconnect(); });
    third = event.Subscribe([&] { calls.push_back("third"); });

    event.Invoke();
    // Unsubscribed itself: ran once. Added during the raise: not called in it.
    // Removed by an earlier handler in the same raise: not called.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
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
            event.reset();
        });
    Connection second = event->Subscribe([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(calls, 2);
}

} // namespace
