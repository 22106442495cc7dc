#pragma once

#include "engine/core/Assert.h"

#include <string>
#include <vector>

namespace TestSupport
{

// Collects reported misuses instead of aborting, for the duration of a test.
class FailureRecorder
{
public:
    FailureRecorder()
    {
        Engine::SetFailureHandler([this](const std::string& message) { messages.push_back(message); });
    }
    ~FailureRecorder() { Engine::ResetFailureHandler(); }

    bool Saw(const std::string& fragment) const
    {
        for (const auto& message : messages)
            if (message.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> messages;
};

} // namespace TestSupport
