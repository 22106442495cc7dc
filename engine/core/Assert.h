#pragma once

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace Engine
{

// Raised when code uses something that is gone (a destroyed handle) and the
// call cannot go on. The frame loop catches it around every callback, logs it
// and moves on to the next component, so one broken component cannot take
// the game down.
class EngineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What happens to a failed check. Checked builds abort by default (the
// programmer sees the message at the fault); optimised builds log and let the
// caller refuse. Tests install a handler that records the message.
using FailureHandler = std::function<void(const std::string& message)>;

void SetFailureHandler(FailureHandler handler);
void ResetFailureHandler();

// Reports a misuse. Returns normally unless the handler aborts.
void ReportFailure(const std::string& message);

// Reports and then throws EngineError: for calls that cannot return anything
// sensible (dereferencing a dead handle).
[[noreturn]] void FailHard(const std::string& message);

} // namespace Engine

// VL_VERIFY(cond, fmt, args...) evaluates to cond; on failure it reports the
// formatted message first. Use it as: if (!VL_VERIFY(x, "...")) return;
#define VL_VERIFY(cond, ...) ((cond) ? true : (::Engine::ReportFailure(::fmt::format(__VA_ARGS__)), false))

// Internal invariants: compiled out of optimised builds.
#if defined(VL_CHECKED)
#define VL_ASSERT(cond, ...)                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
            ::Engine::ReportFailure(::fmt::format(__VA_ARGS__));                                             \
    } while (false)
#else
#define VL_ASSERT(cond, ...)                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
    } while (false)
#endif
