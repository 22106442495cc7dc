/*
 * Two scoped recorders hook into the engine's failure handler and log sink and collect what
 * arrives for a test to inspect. Constructing one installs a callback that points back at the
 * object, and destroying it takes the callback out again. Because the engine holds that address,
 * neither type can be copied.
 */
#pragma once

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

// Records the engine's failure reports instead of aborting, for tests that
// check a misuse is reported and refused.
class FailureCapture
{
public:
    FailureCapture()
    {
        Engine::SetFailureHandler([this](const std::string& message) { mMessages.push_back(message); });
    }
    ~FailureCapture() { Engine::ResetFailureHandler(); }
    FailureCapture(const FailureCapture&) = delete;
    FailureCapture& operator=(const FailureCapture&) = delete;

    const std::vector<std::string>& Messages() const { return mMessages; }

private:
    std::vector<std::string> mMessages;
};

// Records every log line written while it lives, with logging switched on.
class LogCapture
{
public:
    struct Line
    {
        Engine::Log::ELevel level;
        std::string text;
    };

    LogCapture() : mWasEnabled(Engine::Log::IsEnabled())
    {
        // Logging must be on while the sink is attached; the previous setting was saved in the
        // initialiser list before this line changes it.
        Engine::Log::SetEnabled(true);
        Engine::Log::SetCaptureSink(
            [](Engine::Log::ELevel level, std::string_view text, void* user) {
                // The text arrives as a view, so it is copied into an owning string that outlasts
                // the call.
                static_cast<LogCapture*>(user)->mLines.push_back({level, std::string(text)});
            },
            this);
    }
    ~LogCapture()
    {
        // Detach first, so that no later log line reaches a destroyed object.
        Engine::Log::SetCaptureSink(nullptr, nullptr);
        Engine::Log::SetEnabled(mWasEnabled);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }

    std::vector<std::string> Texts(Engine::Log::ELevel level) const
    {
        std::vector<std::string> texts;
        for (const Line& line : mLines)
            if (line.level == level)
                texts.push_back(line.text);
        return texts;
    }

    void Clear() { mLines.clear(); }

private:
    bool mWasEnabled;
    std::vector<Line> mLines;
};

} // namespace TestSupport
