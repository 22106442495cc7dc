/*
 * Turns text into a JSON string literal, surrounding quotes included.
 */
#include "game/Services/JsonText.h"

#include <fmt/format.h>

namespace DefaultNamespace
{

std::string JsonText::Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text)
    {
        // Where char is signed, UTF-8 bytes would be negative and fall below 0x20; as unsigned
        // they pass through unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"')
            out += "\\\"";
        else if (ch == '\\')
            out += "\\\\";
        else if (byte < 0x20)
            out += fmt::format("\\u{:04x}", byte);
        else
            out += ch;
    }
    return out + "\"";
}

} // namespace DefaultNamespace
