/*
 * Turns label markup into a flat list of characters, each carrying the style in force where it
 * stood. The parser walks the decoded code points once, keeping a stack of colours and two depth
 * counters, and emits whatever it doesn't recognise as a tag. ParseHtmlColor decides whether a
 * colour tag is valid. StripRichText runs the same parser and keeps just the code points, so both
 * agree on what a tag is.
 */
#include "engine/ui/text/RichText.h"

#include "engine/ui/text/Utf8.h"

#include <cctype>
#include <cstdlib>

namespace Engine
{

namespace
{
int HexDigit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

struct NamedColor
{
    const char* name;
    glm::vec4 color;
};
const NamedColor cNamedColors[] = {
    {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},       {"orange", {1, 0.65f, 0, 1}},    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
};
} // namespace

bool ParseHtmlColor(std::string_view text, glm::vec4& color)
{
    // Quotes come off only as a matching pair; the length check keeps a lone quote from counting
    // as both ends.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (text.empty())
        return false;
    if (text[0] != '#')
    {
        for (const NamedColor& named : cNamedColors)
            if (text == named.name)
            {
                color = named.color;
                return true;
            }
        return false;
    }
    const std::string_view hex = text.substr(1);
    // Checking all digits first keeps the -1 of HexDigit out of the sums below, and leaves the
    // caller's colour untouched on failure.
    for (char c : hex)
        if (HexDigit(static_cast<char32_t>(c)) < 0)
            return false;
    float channels[4] = {0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4)
    {
        // Times 17 repeats the digit: 8 becomes 136, the same as the pair 88, and f becomes 255.
        // With three digits alpha keeps its 1.
        for (std::size_t i = 0; i < hex.size(); ++i)
            channels[i] = static_cast<float>(HexDigit(static_cast<char32_t>(hex[i])) * 17) / 255.0f;
    }
    else if (hex.size() == 6 || hex.size() == 8)
    {
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            channels[i] = static_cast<float>(HexDigit(static_cast<char32_t>(hex[2 * i])) * 16 +
                                             HexDigit(static_cast<char32_t>(hex[2 * i + 1]))) /
                          255.0f;
    }
    else
        return false;
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<RichCharacter> ParseRichText(std::string_view utf8, bool richText)
{
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<RichCharacter> out;
    out.reserve(text.size());
    std::vector<glm::vec4> colors;
    int bold = 0;
    int italic = 0;

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (richText && text[i] == '<')
        {
            // The text up to the next '>' is tried as one tag. If it isn't one, just this '<' is
            // emitted and the scan goes on with the following character, so a real tag after a
            // stray '<' is still found.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::u32string::npos)
            {
                const std::string tag = EncodeUtf8(std::u32string_view(text).substr(i + 1, close - i - 1));
                bool consumed = true;
                glm::vec4 color;
                if (tag.rfind("color=", 0) == 0 && ParseHtmlColor(std::string_view(tag).substr(6), color))
                    colors.push_back(color);
                else if (tag == "/color" && !colors.empty())
                    colors.pop_back();
                else if (tag == "b")
                    ++bold;
                else if (tag == "/b" && bold > 0)
                    --bold;
                else if (tag == "i")
                    ++italic;
                else if (tag == "/i" && italic > 0)
                    --italic;
                else
                    consumed = false;
                if (consumed)
                {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        RichCharacter c;
        c.codepoint = text[i];
        if (!colors.empty())
            c.color = colors.back();
        c.bold = bold > 0;
        c.italic = italic > 0;
        out.push_back(c);
    }
    return out;
}

std::string StripRichText(std::string_view utf8)
{
    std::u32string plain;
    for (const RichCharacter& c : ParseRichText(utf8))
        plain.push_back(c.codepoint);
    return EncodeUtf8(plain);
}

} // namespace Engine
