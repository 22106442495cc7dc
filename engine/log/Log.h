#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Engine::Log
{

enum class ELevel
{
    Info,
    Warning,
    Error,
};

// The game's logging switch. The shipped start-up turns it off; development
// builds and tests turn it back on. Engine failures bypass it (see Forced).
void SetEnabled(bool enabled);
bool IsEnabled();

void Write(ELevel level, std::string_view message);
// Written whatever the switch says.
void Forced(ELevel level, std::string_view message);

// A sink that sees every line that is written (tests read the log through it).
using Sink = void (*)(ELevel level, std::string_view message, void* user);
void SetCaptureSink(Sink sink, void* user);

// Formats use fmt, which accepts the C#-style positional "{0} {1}" forms the
// game's messages are written in.
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// "[TypeName] message" lines, the prefix the library components use.
template <class... Args>
void InfoFrom(std::string_view typeName, fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Info,
              fmt::format("[{}] {}", typeName, fmt::format(format, std::forward<Args>(args)...)));
}

template <class... Args>
void WarningFrom(std::string_view typeName, fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Warning,
              fmt::format("[{}] {}", typeName, fmt::format(format, std::forward<Args>(args)...)));
}

template <class... Args>
void ErrorFrom(std::string_view typeName, fmt::format_string<Args...> format, Args&&... args)
{
    if (IsEnabled())
        Write(ELevel::Error,
              fmt::format("[{}] {}", typeName, fmt::format(format, std::forward<Args>(args)...)));
}

} // namespace Engine::Log
