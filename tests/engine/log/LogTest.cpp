/*
 * Collects log lines through the capture sink and checks positional arguments, the source prefix,
 * and that the switch silences Error but not Forced.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Captured
{
    std::vector<std::string> lines;
};

void Capture(Engine::Log::ELevel, std::string_view message, void* user)
{
    static_cast<Captured*>(user)->lines.emplace_back(message);
}

TEST(LogTest, PositionalFormatsPrefixesAndTheSwitch)
{
    Captured captured;
    Engine::Log::SetCaptureSink(&Capture, &captured);
    Engine::Log::InfoFrom("LevelManager", "Increasing level from {0} -> {1}, again {0}.", 3, 4);
    Engine::Log::SetEnabled(false);
    Engine::Log::Error("hidden {0}", 1);
    Engine::Log::Forced(Engine::Log::ELevel::Error, "engine failure");
    Engine::Log::SetEnabled(true);
    // The sink holds a pointer to the local `captured`, so it is removed before that variable goes
    // out of scope.
    Engine::Log::SetCaptureSink(nullptr, nullptr);
    EXPECT_EQ(captured.lines,
              (std::vector<std::string>{"[LevelManager] Increasing level from 3 -> 4, again 3.",
                                        "engine failure"}));
}

} // namespace
