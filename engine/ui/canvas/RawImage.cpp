/*
 * Draws one texture, or a part of it, as a single quad over the rect. Changing the texture or uv
 * rect marks the geometry dirty, and white stands in when no texture is set.
 */
#include "engine/ui/canvas/RawImage.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/canvas/RectMask.h"

namespace Engine
{

VL_REGISTER_COMPONENT(RawImage);
VL_REGISTER_COMPONENT(RectMask);

void RawImage::SetTexture(UiTexturePtr texture)
{
    mTexture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const glm::vec4& uvRect)
{
    mUvRect = uvRect;
    SetVerticesDirty();
}

const UiTexture* RawImage::MainTexture() const
{
    return mTexture ? mTexture.get() : UiTexture::White().get();
}

void RawImage::PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& /*context*/)
{
    // Stored textures keep their top row first: flip v.
    const glm::vec2 uvMin{mUvRect.x, 1.0f - mUvRect.y};
    // The top half, (0, 0.5, 1, 0.5), gives v from 0.5 at uvMin to 0 at uvMax.
    const glm::vec2 uvMax{mUvRect.x + mUvRect.z, 1.0f - (mUvRect.y + mUvRect.w)};
    mesh.AddQuad(rect, uvMin, uvMax, glm::vec4(1.0f));
}

} // namespace Engine
