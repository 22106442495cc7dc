/*
 * Creates textures from pixels or image files and numbers them from one atomic counter. The
 * built-in textures are function-local statics: each is made on the first call, with
 * initialisation that is thread-safe in C++, and later calls share the same object.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine
{
namespace
{
std::atomic<std::uint64_t> gNextTextureId{1};

Image Filled(int width, int height, const Color& color)
{
    Image image;
    image.width = width;
    image.height = height;
    // Widening the first factor makes the whole product use std::size_t. Each pixel takes four
    // values, so 2 by 2 needs 16.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, color);
    return image;
}
} // namespace

Texture::Texture(std::string name, Image image, ETextureFilter filter, ETextureWrap wrap)
    : mName(std::move(name)), mImage(std::move(image)), mFilter(filter), mWrap(wrap), mId(gNextTextureId++)
{
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, ETextureWrap wrap)
{
    Image image = Image::LoadFile(path);
    // Callers get the shared placeholder instead of null, and their `wrap` does not apply to it.
    if (image.IsEmpty())
        return Missing();
    return std::make_shared<Texture>(path, std::move(image), ETextureFilter::Trilinear, wrap);
}

std::shared_ptr<Texture> Texture::Missing()
{
    static const std::shared_ptr<Texture> missing = []
    {
        auto texture =
            std::make_shared<Texture>("Missing", Filled(2, 2, Color::Magenta()), ETextureFilter::Nearest);
        texture->mMissing = true;
        return texture;
    }();
    return missing;
}

std::shared_ptr<Texture> Texture::White()
{
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>("White", Filled(2, 2, Color::White()), ETextureFilter::Nearest);
    return white;
}

std::shared_ptr<Texture> Texture::ParticleDefault()
{
    static const std::shared_ptr<Texture> spot = []
    {
        const int size = 32;
        Image image = Filled(size, size, Color::Clear());
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // Sampling pixel centres keeps the spot symmetric: columns 0 and 31 map to
                // -0.96875 and 0.96875.
                const float dx = (x + 0.5f) / size * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / size * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opacity falls from the centre to 0 at distance 1, and the clamp keeps the
                // corners beyond it from going negative.
                const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
                // The smoothstep curve flattens both ends, so the rim fades without a visible
                // edge: 0.25 becomes about 0.16, while 0.5 stays 0.5.
                image.SetPixel(x, y, Color(1, 1, 1, alpha * alpha * (3.0f - 2.0f * alpha)));
            }
        }
        return std::make_shared<Texture>("Default-Particle", std::move(image), ETextureFilter::Bilinear,
                                         ETextureWrap::Clamp);
    }();
    return spot;
}

} // namespace Engine
