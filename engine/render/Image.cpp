/*
 * Reads and writes single pixels of an Image as Color values, reporting and refusing coordinates
 * outside it.
 */
#include "engine/render/Image.h"

#include "engine/core/Assert.h"

namespace Engine
{

Color Image::PixelAt(int x, int y) const
{
    if (!VL_VERIFY(x >= 0 && y >= 0 && x < width && y < height, "Image pixel ({}, {}) outside {}x{}", x, y,
                   width, height))
        return Color::Clear();
    // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at byte 92.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, const Color& color)
{
    if (!VL_VERIFY(x >= 0 && y >= 0 && x < width && y < height, "Image pixel ({}, {}) outside {}x{}", x, y,
                   width, height))
        return;
    const std::uint32_t rgba = color.ToRgba8();
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // Shifting puts the lowest eight bits first whatever the machine's byte order.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((rgba >> (8 * i)) & 0xff);
}

} // namespace Engine
