/*
 * Turns a sprite's pixel rectangle into texture coordinates. Pixel rows count down from the top,
 * so the bottom-left corner takes the largest y and the top-right the smallest.
 */
#include "engine/ui/canvas/Sprite.h"

namespace Engine
{

Sprite::Sprite(std::string name, UiTexturePtr texture, UiRect pixelRect, glm::vec4 border)
    : mName(std::move(name)), mTexture(std::move(texture)), mPixelRect(pixelRect), mBorder(border)
{
}

glm::vec2 Sprite::UvMin() const
{
    const glm::vec2 size(mTexture->Width(), mTexture->Height());
    return {mPixelRect.XMin() / size.x, mPixelRect.YMax() / size.y};
}

glm::vec2 Sprite::UvMax() const
{
    const glm::vec2 size(mTexture->Width(), mTexture->Height());
    return {mPixelRect.XMax() / size.x, mPixelRect.YMin() / size.y};
}

} // namespace Engine
