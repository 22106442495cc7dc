#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace DefaultNamespace
{

// Standard base64 (RFC 4648, padded) for bytes carried on a text line.
class Base64
{
public:
    static std::string Encode(std::string_view bytes);
    // Null when `text` is not padded base64 of the standard alphabet.
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace DefaultNamespace
