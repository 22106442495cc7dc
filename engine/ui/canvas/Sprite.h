#pragma once

#include "engine/render/UiRect.h"
#include "engine/render/UiTexture.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace Engine
{

// A named region of an atlas texture. One sprite pixel is one canvas unit
// at the reference resolution, so art drawn for 1080x1920 shows 1:1.
// `border` (left, bottom, right, top, in pixels) marks the stretchable
// middle for nine-slice images.
class Sprite
{
public:
    // `pixelRect` in texture pixels with y from the top row.
    Sprite(std::string name, UiTexturePtr texture, UiRect pixelRect, glm::vec4 border = glm::vec4(0.0f));

    const std::string& Name() const { return mName; }
    const UiTexture* Texture() const { return mTexture.get(); }
    const UiTexturePtr& SharedTexture() const { return mTexture; }
    const UiRect& PixelRect() const { return mPixelRect; }
    glm::vec2 Size() const { return mPixelRect.size; }
    const glm::vec4& Border() const { return mBorder; }
    bool HasBorder() const { return mBorder != glm::vec4(0.0f); }
    // Texture coordinates of the bottom-left and top-right corners.
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;

private:
    std::string mName;
    UiTexturePtr mTexture;
    UiRect mPixelRect;
    glm::vec4 mBorder;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace Engine
