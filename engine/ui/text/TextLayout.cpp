/*
 * Breaks a label's text into lines and gives its characters positions inside a rect. Build
 * measures them in pixels through the glyph source and converts to canvas units, fills lines
 * greedily, then aligns the lines and moves the glyph quads to their final place. The passes
 * depend on this order: wrapping needs the advances, and vertical alignment needs the number of
 * lines. The break rules sit in IsBreakOpportunity, which looks at two neighbouring characters and
 * knows nothing of widths.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine
{

namespace
{
bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool NoBreakBefore(char32_t c)
{
    static constexpr std::u32string_view cClosing =
        U"，。、；：！？）》」』】〕〉’”…‥・·％～ー!),.:;?]}%\u30FC\u3005";
    return cClosing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c)
{
    static constexpr std::u32string_view cOpening = U"（《「『【〔〈‘“([{";
    return cOpening.find(c) != std::u32string_view::npos;
}
} // namespace

bool TextLayout::IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool TextLayout::IsBreakOpportunity(char32_t before, char32_t after)
{
    // Punctuation rules come first and override the rest, even between two CJK characters or after
    // a space. There is no break between two spaces, nor between two Latin letters.
    if (NoBreakBefore(after) || NoBreakAfter(before))
        return false;
    if (IsSpace(before))
        return !IsSpace(after);
    return IsCjk(before) || IsCjk(after);
}

std::size_t TextLayout::VisibleCount() const
{
    return static_cast<std::size_t>(std::count_if(mCharacters.begin(), mCharacters.end(),
                                                  [](const TextCharacter& c) { return c.visible; }));
}

TextLayout TextLayout::Build(std::string_view utf8, const UiRect& area, const TextLayoutSettings& settings,
                             IGlyphSource& glyphs)
{
    TextLayout layout;
    // Sizes tweened through 0/0 or a stretched rect of no size must not put
    // NaN into every vertex, nor ask the rasteriser for an absurd size.
    const float ppu = std::isfinite(settings.pixelsPerUnit) && settings.pixelsPerUnit > 0.0f
                          ? settings.pixelsPerUnit
                          : 1.0f;
    // Whole pixels from 1 to cMaxPixelSize: 36 units at 1.5 pixels per unit give 54, and a size of
    // 0 gives 1. Multiplying in double keeps two large floats from overflowing to infinity.
    const double pixels = std::isfinite(settings.fontSize) ? double(settings.fontSize) * ppu : 0.0;
    layout.mPixelSize = static_cast<int>(std::clamp(std::round(pixels), 1.0, double(cMaxPixelSize)));
    const float toUnits = 1.0f / ppu;
    const float lineSpacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
    const LineMetrics line = glyphs.Line(layout.mPixelSize);
    const float ascender = line.ascender * toUnits;
    const float descender = line.descender * toUnits;
    const float lineHeight = line.lineHeight * toUnits * lineSpacing;
    const auto finiteOr0 = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const UiRect rect{{finiteOr0(area.position.x), finiteOr0(area.position.y)},
                      {finiteOr0(area.size.x), finiteOr0(area.size.y)}};

    const std::vector<RichCharacter> parsed = ParseRichText(utf8, settings.richText);
    auto& chars = layout.mCharacters;
    chars.resize(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i)
    {
        TextCharacter& c = chars[i];
        c.codepoint = parsed[i].codepoint;
        c.style = parsed[i];
        if (c.codepoint == '\n' || c.codepoint == '\r')
            continue;
        const GlyphMetrics metrics = glyphs.Measure(c.codepoint, layout.mPixelSize);
        c.advance = metrics.advance * toUnits;
        c.visible = !IsSpace(c.codepoint) && metrics.size.x > 0.0f && metrics.size.y > 0.0f;
        // The quad is still relative to the pen here: a top bearing of 20 and a height of 25 put
        // its lower edge 5 below the baseline. The placing loop adds the pen later.
        c.quad = {metrics.bearing * toUnits - glm::vec2(0.0f, metrics.size.y * toUnits),
                  metrics.size * toUnits};
    }

    // Greedy line filling.
    const float maxWidth = rect.Width();
    auto& lines = layout.mLines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0; // 0: no opportunity on this line yet
    float x = 0.0f;
    // Closes the range from lineStart to end and opens the next at nextStart. Trailing spaces are
    // left out of the width so they don't shift centred or right-aligned lines: advances of 10, 10
    // and a final space of 5 give 20.
    auto endLine = [&](std::size_t end, std::size_t nextStart)
    {
        TextLine l;
        l.first = lineStart;
        l.end = end;
        float width = 0.0f;
        float trailing = 0.0f;
        for (std::size_t k = lineStart; k < end; ++k)
        {
            width += chars[k].advance;
            // A carriage return has no width and must not hide the spaces
            // before a Windows line end from the alignment.
            if (chars[k].codepoint == '\r')
                continue;
            trailing = IsSpace(chars[k].codepoint) ? trailing + chars[k].advance : 0.0f;
        }
        l.width = width - trailing;
        lines.push_back(l);
        lineStart = nextStart;
        lastBreak = 0;
    };
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        const char32_t cp = chars[i].codepoint;
        if (cp == '\n')
        {
            endLine(i, i + 1);
            x = 0.0f;
            continue;
        }
        if (cp == '\r')
            continue;
        if (i > lineStart && IsBreakOpportunity(chars[i - 1].codepoint, cp))
            lastBreak = i;
        // Spaces never trigger a wrap; they may hang past the edge. Requiring i > lineStart leaves
        // at least one character on each wrapped line, even when the rect is narrower than a
        // glyph.
        if (settings.wrap && i > lineStart && !IsSpace(cp) && x + chars[i].advance > maxWidth + 1e-3f)
        {
            std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            if (breakAt == i)
            {
                // A cut for want of room still keeps closing marks off the
                // start of a line: the character before them comes down too.
                // A line of nothing but marks is cut where it overflows.
                std::size_t back = i;
                // When the mark in "abc。" overflows and there is nowhere to break, this steps back
                // to c, giving "ab" and "c。".
                while (back > lineStart && NoBreakBefore(chars[back].codepoint))
                    --back;
                if (back > lineStart)
                    breakAt = back;
            }
            endLine(breakAt, breakAt);
            x = 0.0f;
            for (std::size_t k = lineStart; k < i; ++k)
                x += chars[k].advance;
            // The carried-over part may itself hold an opportunity.
            for (std::size_t k = lineStart + 1; k <= i; ++k)
                if (IsBreakOpportunity(chars[k - 1].codepoint, chars[k].codepoint))
                    lastBreak = k;
        }
        x += chars[i].advance;
    }
    // Runs even for empty text or after a final newline, so there is at least one line and the
    // line count minus one below can't go negative.
    endLine(chars.size(), chars.size());

    // Place lines: the first baseline one ascender below the top.
    const float alignX = AnchorX(settings.alignment);
    const float alignY = AnchorY(settings.alignment);
    const float textHeight = (static_cast<float>(lines.size()) - 1.0f) * lineHeight + ascender - descender;
    const float top = rect.YMax() - (rect.Height() - textHeight) * (1.0f - alignY);
    float widest = 0.0f;
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        TextLine& l = lines[n];
        widest = std::max(widest, l.width);
        // Whole pixels keep glyph edges sharp.
        l.baseline = std::round((top - ascender - static_cast<float>(n) * lineHeight) * ppu) * toUnits;
        // Only the start of the line is snapped: at 2 pixels per unit, 10.3 becomes 21 pixels, or
        // 10.5 units. Later pens add unrounded advances.
        float pen = std::round((rect.XMin() + (rect.Width() - l.width) * alignX) * ppu) * toUnits;
        for (std::size_t k = l.first; k < l.end; ++k)
        {
            TextCharacter& c = chars[k];
            c.line = static_cast<int>(n);
            c.pen = {pen, l.baseline};
            c.quad.position += c.pen;
            pen += c.advance;
        }
    }
    layout.mPreferredSize = {widest, textHeight};
    return layout;
}

} // namespace Engine
