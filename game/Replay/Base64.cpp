/*
 * Turns raw bytes into text by cutting them into groups of three and writing each group's 24 bits
 * as four 6-bit characters, and reverses that strictly. Encode looks characters up in cAlphabet;
 * Decode goes back through ValueOf and gives up at the first length or character that doesn't fit.
 * Neither keeps state, and empty input gives an empty string both ways.
 */
#include "game/Replay/Base64.h"

#include <array>

namespace DefaultNamespace
{
namespace
{
constexpr char cAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::size_t left = bytes.size() - i;
        // The uint8_t cast stops a byte above 0x7f from sign-extending over the rest of the group.
        // The single byte "M" (0x4d) gives the values 19 and 16, then two pads: "TQ==".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += cAlphabet[(group >> 18) & 63];
        out += cAlphabet[(group >> 12) & 63];
        out += left > 1 ? cAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? cAlphabet[group & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (int k = 0; k < 4; ++k)
        {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Anywhere else '=' falls through to ValueOf, which answers -1 and so refuses the
            // text.
            if (c == '=' && last && k >= 2)
            {
                ++padding;
                v[static_cast<std::size_t>(k)] = 0;
                continue;
            }
            // Padding only at the very end, and nothing after it.
            if (padding > 0)
                return std::nullopt;
            v[static_cast<std::size_t>(k)] = ValueOf(c);
            if (v[static_cast<std::size_t>(k)] < 0)
                return std::nullopt;
        }
        const std::uint32_t group = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((group >> 16) & 0xff);
        // Each pad stands for one byte less, so "TQ==" yields one byte.
        if (padding < 2)
            out += static_cast<char>((group >> 8) & 0xff);
        if (padding < 1)
            out += static_cast<char>(group & 0xff);
    }
    return out;
}

} // namespace DefaultNamespace
