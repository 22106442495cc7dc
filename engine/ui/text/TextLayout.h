#pragma once

#include "engine/render/UiRect.h"
#include "engine/ui/canvas/LayoutGroup.h"
#include "engine/ui/text/GlyphSource.h"
#include "engine/ui/text/RichText.h"

#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

namespace Engine
{

struct TextLayoutSettings
{
    float fontSize = 36.0f;     // canvas units
    float pixelsPerUnit = 1.0f; // glyphs are measured at fontSize * this pixels
    ETextAnchor alignment = ETextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool richText = true;
};

// One character after layout. Positions are in the label's rect space.
struct TextCharacter
{
    char32_t codepoint = 0;
    RichCharacter style;
    glm::vec2 pen{0.0f}; // on the baseline
    UiRect quad;         // the glyph bitmap's rect (empty for spaces)
    float advance = 0.0f;
    int line = 0;
    bool visible = false; // has ink (not a space or a line break)
};

struct TextLine
{
    std::size_t first = 0; // character range [first, end)
    std::size_t end = 0;
    float width = 0.0f;
    float baseline = 0.0f;
};

// Left-to-right layout with line breaking for Chinese: a line may break
// between any two CJK characters, after a space, never before closing
// punctuation (，。！？、）》…) nor after opening punctuation (（《“), and
// anywhere inside a word too long for the line. Explicit "\n" breaks.
class TextLayout
{
public:
    // Glyphs are rasterised at most this many pixels high (half the largest
    // glyph atlas); non-finite sizes and rects lay out as if 0.
    static constexpr int cMaxPixelSize = 2048;

    static TextLayout Build(std::string_view utf8, const UiRect& rect, const TextLayoutSettings& settings,
                            IGlyphSource& glyphs);

    const std::vector<TextCharacter>& Characters() const { return mCharacters; }
    const std::vector<TextLine>& Lines() const { return mLines; }
    // Size the text needs (widest line, all lines).
    glm::vec2 PreferredSize() const { return mPreferredSize; }
    int PixelSize() const { return mPixelSize; }
    std::size_t VisibleCount() const;

    static bool IsCjk(char32_t c);
    static bool IsBreakOpportunity(char32_t before, char32_t after);

private:
    std::vector<TextCharacter> mCharacters;
    std::vector<TextLine> mLines;
    glm::vec2 mPreferredSize{0.0f};
    int mPixelSize = 0;
};

} // namespace Engine
