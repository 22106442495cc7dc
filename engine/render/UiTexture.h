#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

enum class EUiTextureFormat
{
    Rgba8,
    // Coverage only (glyph atlases): sampled as white with this alpha.
    Alpha8,
};

// Pixels the interface draws from: sprite atlases, glyph atlases and raw
// images. Unlike scene textures these may change after creation (a glyph
// atlas grows as text needs new characters): every change bumps Version()
// and the renderer re-uploads. Rows are stored top first; v = 0 is the top
// row.
class UiTexture
{
public:
    UiTexture(std::string name, int width, int height, EUiTextureFormat format);
    UiTexture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    // The shared 1x1 opaque white texture (plain coloured images).
    static const std::shared_ptr<UiTexture>& White();

    const std::string& Name() const { return mName; }
    std::uint64_t Id() const { return mId; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    EUiTextureFormat Format() const { return mFormat; }
    int BytesPerPixel() const { return mFormat == EUiTextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& Pixels() const { return mPixels; }
    std::uint32_t Version() const { return mVersion; }

    // Writers change pixels through these, so the version always moves.
    std::vector<std::uint8_t>& EditPixels()
    {
        ++mVersion;
        return mPixels;
    }
    // Grows the canvas keeping the old pixels in the top-left corner.
    void Resize(int width, int height);
    // Clears to zero.
    void Clear();

    // Value at (x, y) from the top-left: alpha for Alpha8, the alpha
    // channel for Rgba8.
    std::uint8_t AlphaAt(int x, int y) const;

private:
    std::string mName;
    std::uint64_t mId;
    int mWidth;
    int mHeight;
    EUiTextureFormat mFormat;
    std::vector<std::uint8_t> mPixels;
    std::uint32_t mVersion = 1;
};

using UiTexturePtr = std::shared_ptr<UiTexture>;

} // namespace Engine
