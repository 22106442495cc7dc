/*
 * Holds pixels on the CPU with a size and a format, plus two numbers to key an upload on: an id
 * drawn from one process-wide counter at construction, and a version that Resize and Clear raise.
 * Resize and AlphaAt compute byte offsets from the stored width and format, so the buffer must
 * stay width * height * bytes per pixel long.
 */
#include "engine/render/UiTexture.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Engine
{

namespace
{
std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

UiTexture::UiTexture(std::string name, int width, int height, EUiTextureFormat format)
    : mName(std::move(name)), mId(NextTextureId()), mWidth(width), mHeight(height), mFormat(format),
      mPixels(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0)
{
}

UiTexture::UiTexture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : mName(std::move(name)), mId(NextTextureId()), mWidth(width), mHeight(height),
      mFormat(EUiTextureFormat::Rgba8), mPixels(std::move(rgba))
{
    VL_ASSERT(mPixels.size() == static_cast<std::size_t>(width) * height * 4, "RGBA size mismatch for {}",
              mName);
}

const std::shared_ptr<UiTexture>& UiTexture::White()
{
    static const std::shared_ptr<UiTexture> white =
        std::make_shared<UiTexture>("white", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    return white;
}

void UiTexture::Resize(int width, int height)
{
    const int bpp = BytesPerPixel();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bpp, 0);
    const int rows = std::min(height, mHeight);
    const int rowBytes = std::min(width, mWidth) * bpp;
    // Rows are copied one by one because the stride changes: for Alpha8 going from width 4 to 6,
    // row 1 moves from byte 4 to byte 6. A smaller size crops, and any added area stays zero.
    for (int y = 0; y < rows; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width * bpp],
                    &mPixels[static_cast<std::size_t>(y) * mWidth * bpp], static_cast<std::size_t>(rowBytes));
    mPixels = std::move(pixels);
    mWidth = width;
    mHeight = height;
    ++mVersion;
}

void UiTexture::Clear()
{
    std::fill(mPixels.begin(), mPixels.end(), 0);
    ++mVersion;
}

std::uint8_t UiTexture::AlphaAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    const std::size_t index = static_cast<std::size_t>(y) * mWidth + x;
    return mFormat == EUiTextureFormat::Alpha8 ? mPixels[index] : mPixels[index * 4 + 3];
}

} // namespace Engine
