#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine
{

// The error a promise is rejected with. Game flows only ever need its text
// ("Screen Main is still animating."), which reaches every handler unchanged.
// It is an exception type so that a step can `throw PromiseError(...)` to
// reject the rest of its chain; any other exception thrown by a step is turned
// into a PromiseError carrying its what() text.
class PromiseError : public std::runtime_error
{
public:
    explicit PromiseError(const std::string& message) : std::runtime_error(message) {}
    explicit PromiseError(const char* message) : std::runtime_error(message) {}

    std::string_view Message() const { return what(); }
};

} // namespace Engine

// Lets log formats print the error directly: Log::Error("{0} {1}", name, error).
template <>
struct fmt::formatter<Engine::PromiseError> : fmt::formatter<std::string_view>
{
    template <class FormatContext>
    auto format(const Engine::PromiseError& error, FormatContext& context) const
    {
        return fmt::formatter<std::string_view>::format(error.Message(), context);
    }
};
