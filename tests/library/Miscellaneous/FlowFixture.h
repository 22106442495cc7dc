#pragma once

#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace FlowTest
{

class Host final : public Engine::Component
{
    VL_COMPONENT(Host)
};

// A headless runtime with fixed 0.02 s frames and one host component.
class FlowFixture : public testing::Test
{
protected:
    FlowFixture()
    {
        time.SetFixedFrameDelta(0.02f);
        host = world.CreateObject("host").AddComponent<Host>();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    // Runs frames until `done` holds (at most `limit`); returns how many ran.
    template <class Done>
    int FramesUntil(Done done, int limit = 100000)
    {
        int frames = 0;
        while (!done() && frames < limit)
        {
            runtime.RunFrame(0.0f);
            ++frames;
        }
        return frames;
    }

    std::uint64_t Frame() const { return time.FrameCount(); }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    Engine::Time& time = runtime.GetTime();
    Host* host = nullptr;
};

} // namespace FlowTest
