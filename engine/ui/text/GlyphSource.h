#pragma once

#include "engine/render/UiRect.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Engine
{

class UiTexture;

// Metrics of one glyph at one pixel size, in pixels (y up): the bitmap's
// offset from the pen on the baseline, its size, and the pen advance.
struct GlyphMetrics
{
    bool found = false; // false: the font has no such glyph (drawn as its "missing" box)
    float advance = 0.0f;
    glm::vec2 bearing{0.0f}; // left edge and top edge above the baseline
    glm::vec2 size{0.0f};
};

struct LineMetrics
{
    float ascender = 0.0f;  // above the baseline, positive
    float descender = 0.0f; // below the baseline, negative
    float lineHeight = 0.0f;
};

// Where text layout gets its measurements; fonts implement it (tests may
// give fixed metrics).
class IGlyphSource
{
public:
    virtual ~IGlyphSource() = default;
    virtual GlyphMetrics Measure(char32_t codepoint, int pixelSize) = 0;
    virtual LineMetrics Line(int pixelSize) = 0;
};

} // namespace Engine
