/*
 * Converts between UTF-8 bytes and code points. Decoding takes the sequence length from the lead
 * byte, folds in the continuation bytes and checks the value before accepting it; encoding appends
 * the bytes of one code point after another to a string. The functions share no state, and
 * malformed input shows up as U+FFFD in the result rather than as an error.
 */
#include "engine/ui/text/Utf8.h"

namespace Engine
{

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (c < 0x80)
        {
            cp = c;
            length = 1;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            cp = c & 0x1F;
            length = 2;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            cp = c & 0x0F;
            length = 3;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            cp = c & 0x07;
            length = 4;
        }
        // A stray continuation byte, or a lead byte of 0xF8 and up, leaves length at 0. A sequence
        // cut off by the end of the text fails the second test, which keeps the loop below inside
        // the view.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
        for (int k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static const char32_t cMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < cMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out.push_back(0xFFFD);
            // Stepping over the lead byte alone lets the next byte start afresh: E4 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The size of cp alone picks the byte count, so keeping to valid code points is the caller's part.
// U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

} // namespace Engine
