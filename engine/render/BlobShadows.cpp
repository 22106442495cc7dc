#include "engine/render/BlobShadows.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Lifted off the ground so the blob wins the depth test against it without
// a polygon offset (the blended pass has none).
constexpr float cLift = 0.03f;

std::shared_ptr<Texture> BlobTexture()
{
    const int size = 32;
    Image image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / size * 2.0f - 1.0f;
            // Dark in the middle, fading out smoothly well before the edge
            // of the quad, so no side of it ever shows.
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const float alpha = std::min(1.0f, t * t * (3.0f - 2.0f * t) * 1.6f);
            image.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    return std::make_shared<Texture>("Blob-Shadow", std::move(image), ETextureFilter::Bilinear,
                                     ETextureWrap::Clamp);
}
} // namespace

BlobShadows::BlobShadows() : mMaterial(std::make_shared<Material>("Blob-Shadow", BuiltinShader::Unlit))
{
    mMaterial->SetBlendMode(EBlendMode::Transparent);
    mMaterial->SetCullMode(ECullMode::Off);
    mMaterial->SetMainTexture(BlobTexture());
}

void BlobShadows::Add(const Bounds& bounds, int layer, float shadowStrength,
                      std::vector<SpriteDraw>& sprites) const
{
    if (shadowStrength <= 0.0f)
        return;
    const glm::vec3 centre = bounds.Center();
    const glm::vec3 extent = bounds.Extents();
    SpriteDraw blob;
    blob.position = {centre.x, bounds.Min().y + cLift, centre.z};
    // The quad's up axis turned onto the world's forward: it lies flat.
    blob.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    blob.size = {extent.x * 2.6f + 0.35f, extent.z * 2.6f + 0.35f};
    blob.color = Color(0.0f, 0.0f, 0.0f, std::min(1.0f, shadowStrength * 0.75f));
    blob.faceCamera = false;
    blob.material = mMaterial.get();
    blob.layer = layer;
    sprites.push_back(blob);
}

} // namespace Engine
