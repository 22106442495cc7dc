#pragma once

// For the hand-written JSON readers of the asset formats (clips, controllers,
// rigs): a problem is thrown with its JSON path and caught at the reader's
// entry point, which turns it into an error message.

#include <stdexcept>
#include <string>

namespace Engine
{

struct JsonFormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void FailJson(const std::string& path, const std::string& message)
{
    throw JsonFormatError(path + ": " + message);
}

} // namespace Engine
