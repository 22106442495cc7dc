#pragma once

#include "engine/render/UiRect.h"
#include "engine/render/UiTexture.h"

#include <cstdint>
#include <memory>

namespace Engine
{

// A coverage texture that glyph bitmaps are packed into as text needs
// them, on shelves (rows as tall as their tallest glyph). When it fills it
// doubles (up to cMaxSize), and past that starts over empty; both bump
// Generation(), after which every cached glyph place is void and labels
// lay themselves out again.
class GlyphAtlas
{
public:
    static constexpr int cStartSize = 512;
    static constexpr int cMaxSize = 4096;

    explicit GlyphAtlas(std::string name, int startSize = cStartSize, int maxSize = cMaxSize);

    UiTexture& Texture() { return *mTexture; }
    const UiTexture& Texture() const { return *mTexture; }
    std::uint32_t Generation() const { return mGeneration; }

    // Reserves a width x height place (pixels, top-left origin) and copies
    // `coverage` (rows top first) into it. False when the glyph cannot fit
    // without growing or clearing: the caller then calls Grow() and asks
    // again (its other cached places are void either way).
    bool Add(int width, int height, const std::uint8_t* coverage, int pitch, UiRect& place);
    // Doubles the texture or, at the maximum size, clears it.
    void Grow();

private:
    std::shared_ptr<UiTexture> mTexture;
    int mMaxSize;
    int mShelfY = 0;
    int mShelfHeight = 0;
    int mCursorX = 0;
    std::uint32_t mGeneration = 0;
};

} // namespace Engine
