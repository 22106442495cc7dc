/*
 * Packs glyph bitmaps into one texture in rows, called shelves, filled left to right and stacked
 * downwards. Add returns false when a glyph does not fit; Grow then makes room by emptying the
 * atlas, which invalidates every place handed out before.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <cstring>

namespace Engine
{

namespace
{
constexpr int cPadding = 1; // keeps bilinear filtering from bleeding neighbours in
}

GlyphAtlas::GlyphAtlas(std::string name, int startSize, int maxSize)
    : mTexture(std::make_shared<UiTexture>(std::move(name), startSize, startSize, EUiTextureFormat::Alpha8)),
      mMaxSize(maxSize)
{
}

bool GlyphAtlas::Add(int width, int height, const std::uint8_t* coverage, int pitch, UiRect& place)
{
    const int size = mTexture->Width();
    if (width + 2 * cPadding > size || height + 2 * cPadding > mTexture->Height())
        return false;
    // In a texture 256 wide with the cursor at 240, a glyph of 20 needs 22 with padding and starts
    // a new shelf below the tallest glyph of this one.
    if (mCursorX + width + 2 * cPadding > size)
    {
        mShelfY += mShelfHeight;
        mShelfHeight = 0;
        mCursorX = 0;
    }
    if (mShelfY + height + 2 * cPadding > mTexture->Height())
        return false;
    const int x = mCursorX + cPadding;
    const int y = mShelfY + cPadding;
    // A blank glyph still gets a place but writes no pixels.
    if (width > 0 && height > 0 && coverage)
    {
        std::vector<std::uint8_t>& pixels = mTexture->EditPixels();
        // Copied by row because the source pitch and the texture width can both differ from the
        // glyph's width.
        for (int row = 0; row < height; ++row)
            std::memcpy(&pixels[static_cast<std::size_t>(y + row) * size + x], coverage + row * pitch,
                        static_cast<std::size_t>(width));
    }
    mCursorX += width + 2 * cPadding;
    mShelfHeight = std::max(mShelfHeight, height + 2 * cPadding);
    place = {{static_cast<float>(x), static_cast<float>(y)},
             {static_cast<float>(width), static_cast<float>(height)}};
    return true;
}

void GlyphAtlas::Grow()
{
    const int size = mTexture->Width();
    // Repacking from scratch keeps the shelves tight: glyphs come back as
    // labels ask for them again.
    if (size * 2 <= mMaxSize)
        mTexture->Resize(size * 2, size * 2);
    mTexture->Clear();
    mShelfY = 0;
    mShelfHeight = 0;
    mCursorX = 0;
    // Lets holders of old places notice that they are stale, even when the size limit meant only
    // clearing.
    ++mGeneration;
}

} // namespace Engine
