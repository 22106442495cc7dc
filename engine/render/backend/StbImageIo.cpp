// Image file reading and writing through stb (Debian's libstb ships the
// implementations compiled, so no *_IMPLEMENTATION define here).
#include "engine/render/Image.h"

#include "engine/log/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine
{

bool Image::WritePng(const std::string& path) const
{
    if (IsEmpty() || pixels.size() < static_cast<std::size_t>(width) * height * 4)
    {
        Log::Forced(Log::ELevel::Error, fmt::format("Cannot write '{}': the image is empty", path));
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0)
    {
        Log::Forced(Log::ELevel::Error,
                    fmt::format("Cannot write the PNG file '{}' (is the folder there and writable?)", path));
        return false;
    }
    return true;
}

Image Image::LoadFile(const std::string& path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // The header is read first: a file that claims a picture larger than any
    // texture we draw is refused before its pixels are allocated.
    constexpr int cLargestSide = 8192;
    if (stbi_info(path.c_str(), &w, &h, &channels) == 1 && (w > cLargestSide || h > cLargestSide))
    {
        Log::Forced(Log::ELevel::Error,
                    fmt::format("Cannot read the image file '{}': {}x{} is larger than {}x{}", path, w, h,
                                cLargestSide, cLargestSide));
        return {};
    }
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr)
    {
        Log::Forced(Log::ELevel::Error,
                    fmt::format("Cannot read the image file '{}': {}", path, stbi_failure_reason()));
        return {};
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

} // namespace Engine
