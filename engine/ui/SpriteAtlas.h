#pragma once

#include "engine/ui/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

class Resources;

// One texture holding many sprites, described by a JSON file beside its
// PNG (written by the build's atlas packer from the SVG art):
//   { "texture": "Atlas.png", "width": 1024, "height": 1024,
//     "sprites": { "coin": { "x": 0, "y": 0, "w": 96, "h": 96, "border": [0, 0, 0, 0] }, ... } }
// x, y from the top-left; border is left, bottom, right, top in pixels.
class SpriteAtlas
{
public:
    [[nodiscard]] static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& jsonPath,
                                                               std::string& error);

    // Reads a description; `loadTexture` is given the (checked) texture file
    // name and returns the texture or null with a message. Kept apart from
    // the files so the reading can be checked on its own.
    using TextureLoader = std::function<UiTexturePtr(const std::string& fileName, std::string& error)>;
    [[nodiscard]] static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, const std::string& origin,
                                                            const TextureLoader& loadTexture,
                                                            std::string& error);

    // "UI/Atlas/coin": the sprite "coin" of the atlas resource "UI/Atlas",
    // looked up below the asset root and then among the build's generated
    // assets. Atlases load once and stay loaded.
    static std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path,
                                              std::string& error);

    SpritePtr Find(std::string_view name) const;
    const std::unordered_map<std::string, SpritePtr>& Sprites() const { return mSprites; }
    const UiTexturePtr& Texture() const { return mTexture; }

private:
    UiTexturePtr mTexture;
    std::unordered_map<std::string, SpritePtr> mSprites;
};

} // namespace Engine
