/*
 * Exercises the runtime's application events. Subscribers write pause, resume and quit into one
 * list, so a comparison covers both which events fired and their order. The last part asks the
 * loop to quit and counts the frames it ran.
 */
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

namespace
{

TEST(AppEventsTest, NotificationsAndQuitRequest)
{
    Engine::Runtime runtime;
    std::vector<std::string> seen;
    Engine::ScopedConnection pause = runtime.Events().PauseChange.Subscribe(
        [&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    Engine::ScopedConnection quit = runtime.Events().Quitting.Subscribe([&] { seen.push_back("quit"); });
    runtime.Events().RaisePause(true);
    runtime.Events().RaisePause(false);
    runtime.Events().RaiseQuitting();
    runtime.Events().RaiseQuitting();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"})) << "quitting is raised once";

    // Pause is a state: saying it again is no change and raises nothing.
    seen.clear();
    runtime.Events().RaisePause(true);
    runtime.Events().RaisePause(true);
    EXPECT_TRUE(runtime.Events().IsPaused());
    runtime.Events().RaisePause(false);
    runtime.Events().RaisePause(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));

    runtime.GetTime().SetFixedFrameDelta(0.01f);
    runtime.Events().RequestQuit();
    // The request is already pending when Run starts, yet one of the 100 frames is still completed
    // before the loop ends.
    runtime.Run(100);
    EXPECT_EQ(runtime.GetTime().FrameCount(), 1u) << "the loop stops after the frame that asked";
}

} // namespace
