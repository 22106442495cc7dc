#pragma once

#include "engine/ui/canvas/Graphic.h"

#include <glm/vec4.hpp>

namespace Engine
{

// A whole texture (or a part of it given by `uvRect`: x, y, width, height
// with y up from the bottom) drawn into the rect; for pictures that are
// not in a sprite atlas.
class RawImage final : public Graphic
{
    VL_COMPONENT(RawImage)
public:
    const UiTexturePtr& Texture() const { return mTexture; }
    void SetTexture(UiTexturePtr texture);
    const glm::vec4& UvRect() const { return mUvRect; }
    void SetUvRect(const glm::vec4& uvRect);

    const UiTexture* MainTexture() const override;

protected:
    void PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context) override;

private:
    UiTexturePtr mTexture;
    glm::vec4 mUvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
