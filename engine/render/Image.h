#pragma once

#include "engine/render/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

// RGBA8 pixels, rows from the top. Used for texture data and frame captures.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner.
    Color PixelAt(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // PNG through stb_image_write. False (with a logged reason) on failure.
    [[nodiscard]] bool WritePng(const std::string& path) const;
    // Any format stb_image reads; an empty image (with a logged reason) on failure.
    static Image LoadFile(const std::string& path);
};

} // namespace Engine
