#pragma once

#include "engine/core/Assert.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TweenTest
{

// A manager driven at a fixed 60 frames per second of real time, with a
// settable game time scale; misuse reports are recorded instead of aborting.
class TweenFixture : public ::testing::Test
{
protected:
    static constexpr float cFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Engine::SetFailureHandler([this](const std::string& message) { failures.push_back(message); });
    }
    void TearDown() override { Engine::ResetFailureHandler(); }

    // Advances `frames` frames of real time.
    void Frames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            tweens.Update(cFrame * timeScale, cFrame);
    }
    void Step(float scaled, float unscaled) { tweens.Update(scaled, unscaled); }
    void Step(float seconds) { tweens.Update(seconds, seconds); }

    Engine::Tween Linear(float& value, float end, float duration)
    {
        return tweens
            .To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            .SetEase(Engine::EEase::Linear);
    }

    Engine::TweenManager tweens;
    float timeScale = 1.0f;
    std::vector<std::string> failures;
};

} // namespace TweenTest
