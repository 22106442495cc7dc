/*
 * Writes log lines to stderr through spdlog and to an optional capture sink, with Write testing
 * the switch before it hands over to Forced.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace Engine::Log
{
namespace
{
std::atomic<bool> gEnabled{true};
Sink gSink = nullptr;
void* gSinkUser = nullptr;

spdlog::logger& Logger()
{
    // Built on first use, and once only, because spdlog throws when a logger name is registered
    // twice.
    static std::shared_ptr<spdlog::logger> logger = []
    {
        auto made = spdlog::stderr_color_mt("vaultline");
        // A warning prints as "[W] message", with the bracketed part coloured.
        made->set_pattern("%^[%L]%$ %v");
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(ELevel level)
{
    switch (level)
    {
    case ELevel::Info:
        return spdlog::level::info;
    case ELevel::Warning:
        return spdlog::level::warn;
    case ELevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}
} // namespace

void SetEnabled(bool enabled)
{
    gEnabled = enabled;
}

bool IsEnabled()
{
    return gEnabled;
}

void Write(ELevel level, std::string_view message)
{
    if (gEnabled)
        Forced(level, message);
}

void Forced(ELevel level, std::string_view message)
{
    if (gSink)
        gSink(level, message, gSinkUser);
    // The message is passed as an argument, so braces in it are not read as a format.
    Logger().log(ToSpd(level), "{}", message);
}

void SetCaptureSink(Sink sink, void* user)
{
    gSink = sink;
    gSinkUser = user;
}

} // namespace Engine::Log
