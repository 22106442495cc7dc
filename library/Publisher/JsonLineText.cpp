/*
 * Turns any byte string into a quoted JSON literal. Quoted walks the text one UTF-8 sequence at a
 * time, with Utf8Length deciding whether the bytes at a position are copied, escaped or replaced.
 */
#include "library/Publisher/JsonLineText.h"

#include <fmt/format.h>

namespace LibraryOrlix::Publisher
{

namespace
{
// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
std::size_t Utf8Length(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    // Stray continuation bytes and the leads C0, C1 and F5 upwards match no branch and give 0. The
    // second byte has its own range because it alone reveals bad forms: E0 80 80 fails as 80 is
    // below A0.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    }
    else
        return 0;
    // The length test comes first, so a sequence cut off by the end of the text is never read past
    // it.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string JsonLineText::Quoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();)
    {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const std::size_t length = Utf8Length(text, i);
        if (length == 0)
        {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so valid text right after a bad byte survives: 61 FF 62
            // becomes a, U+FFFD, b.
            ++i;
            continue;
        }
        if (ch == '"')
            out += "\\\"";
        else if (ch == '\\')
            out += "\\\\";
        else if (byte < 0x20)
            out += fmt::format("\\u{:04x}", byte);
        else
            out.append(text, i, length);
        i += length;
    }
    return out + "\"";
}

} // namespace LibraryOrlix::Publisher
