#pragma once

#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace Engine
{

enum class ETextureFilter
{
    Nearest,
    Bilinear,
    Trilinear,
};

enum class ETextureWrap
{
    Repeat,
    Clamp,
};

// A shared, immutable-after-creation texture (std::shared_ptr<Texture>).
// The GPU copy is made on first use by the renderer.
class Texture
{
public:
    Texture(std::string name, Image image, ETextureFilter filter = ETextureFilter::Trilinear,
            ETextureWrap wrap = ETextureWrap::Repeat);

    // Loads an image file. A file that cannot be read gives the shared
    // magenta "missing" texture (IsMissing() true) after an error message,
    // so what uses it shows plainly wrong instead of crashing.
    static std::shared_ptr<Texture> Load(const std::string& path, ETextureWrap wrap = ETextureWrap::Repeat);
    static std::shared_ptr<Texture> Missing();
    static std::shared_ptr<Texture> White();
    // A soft round spot, the default look of particles.
    static std::shared_ptr<Texture> ParticleDefault();

    const std::string& Name() const { return mName; }
    const Image& Pixels() const { return mImage; }
    int Width() const { return mImage.width; }
    int Height() const { return mImage.height; }
    ETextureFilter Filter() const { return mFilter; }
    ETextureWrap Wrap() const { return mWrap; }
    bool IsMissing() const { return mMissing; }
    std::uint64_t Id() const { return mId; }

private:
    std::string mName;
    Image mImage;
    ETextureFilter mFilter;
    ETextureWrap mWrap;
    bool mMissing = false;
    std::uint64_t mId;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace Engine
