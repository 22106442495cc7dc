/*
 * Shared helpers for the animation tests: one turns inline JSON into a controller, one component
 * keeps the events it hears, and one steps time. A test usually parses a controller, gives it to
 * an animator, advances by frames and then inspects the animator or the recorder.
 */
#pragma once

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace AnimationTest
{

// Clips by name for controllers written inline in a test.
inline Engine::AnimatorControllerPtr Controller(const std::string& json,
                                                const std::map<std::string, std::string>& clips = {})
{
    std::string error;
    auto controller = Engine::ParseAnimatorController(
        json, "Test",
        [&clips](std::string_view path, std::string& clipError) -> Engine::AnimationClipPtr
        {
            auto found = clips.find(std::string(path));
            if (found == clips.end())
            {
                // An unknown clip name becomes a parse error.
                clipError = "no such test clip";
                return nullptr;
            }
            return Engine::ParseAnimationClip(found->second, path, clipError);
        },
        error);
    // ASSERT needs a function returning void, so a failure is recorded and the null controller
    // still goes back to the caller.
    EXPECT_TRUE(controller) << error;
    return controller;
}

// Records the events its object's animator raises.
class EventRecorder final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(EventRecorder)
public:
    struct Heard
    {
        std::string function;
        std::string argument;
        // Tells an event without an argument from one whose argument is empty.
        bool hasArgument;
    };
    std::vector<Heard> heard;

    void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) override
    {
        // Copies the text, since the views need not outlive the call.
        heard.push_back({std::string(function), std::string(argument), hasArgument});
    }
    int Count(const std::string& function) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.function == function ? 1 : 0;
        return n;
    }
};

// Advances an animator by whole frames of `dt`.
inline void Frames(Engine::Animator& animator, int frames, float dt = 1.0f / 60.0f)
{
    // At the default step 60 frames make one second.
    for (int i = 0; i < frames; ++i)
        animator.Advance(dt);
}

} // namespace AnimationTest
