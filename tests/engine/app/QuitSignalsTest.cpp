/*
 * Raises real SIGTERM and SIGINT in the test process to check that a live QuitSignals object turns
 * them into a quit of the runtime's loop, and that its handlers are gone once it is destroyed.
 */
#include "engine/app/QuitSignals.h"
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

TEST(QuitSignalsTest, TermAndInterruptEndTheRunAsAQuit)
{
    // A run that ends this way returns to its caller, whose teardown raises
    // Quitting (the quit-time save); without the handler the process dies.
    for (const int signal : {SIGTERM, SIGINT})
    {
        Engine::Runtime runtime;
        runtime.GetTime().SetFixedFrameDelta(0.01f);
        const Engine::QuitSignals signals;
        ASSERT_EQ(std::raise(signal), 0);
        // raise() returns after the handler has run, so the request is already pending here and
        // the loop ends after one frame.
        runtime.Run(0);
        EXPECT_EQ(runtime.GetTime().FrameCount(), 1u) << signal << ": an unbounded run stops";
        EXPECT_TRUE(runtime.Events().IsQuitRequested()) << signal;
    }
}

TEST(QuitSignalsTest, TheHandlersThatWereThereComeBackAfterwards)
{
    // A null new action makes the sigaction call a pure query, so reading the handler does not
    // change it.
    struct sigaction before
    {
    };
    ::sigaction(SIGTERM, nullptr, &before);
    {
        const Engine::QuitSignals signals;
        struct sigaction during
        {
        };
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after
    {
    };
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_FALSE(Engine::QuitSignals::TakeRequest()) << "no request is left over from another test";
}

} // namespace
