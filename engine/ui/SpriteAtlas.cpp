/*
 * Loads sprite atlases from JSON and finds sprites in them by path. LoadSprite splits the path,
 * resolves the atlas file and asks a process-wide cache, calling LoadFile on a miss. LoadFile
 * reads the text and hands Parse a loader for the texture, and Parse checks the description and
 * builds the sprites. Failures come back as null with a message in the error argument, and one bad
 * sprite rejects the whole atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/io/backend/JsonText.h"
#include "engine/render/Image.h"
#include "engine/scenes/Resources.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Engine
{

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& jsonPath, std::string& error)
{
    std::ifstream file(jsonPath, std::ios::binary);
    if (!file)
    {
        error = fmt::format("cannot read sprite atlas {}", jsonPath);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::filesystem::path folder = std::filesystem::path(jsonPath).parent_path();
    // The loader holds folder and jsonPath by reference. That works because Parse calls it before
    // returning and keeps no copy.
    return Parse(
        text.str(), jsonPath,
        [&folder, &jsonPath](const std::string& fileName, std::string& textureError) -> UiTexturePtr
        {
            const std::filesystem::path texturePath = folder / fileName;
            Image image = Image::LoadFile(texturePath.string());
            if (image.IsEmpty())
            {
                textureError = fmt::format("{}: cannot read its texture {}", jsonPath, texturePath.string());
                return nullptr;
            }
            return std::make_shared<UiTexture>(fileName, image.width, image.height, std::move(image.pixels));
        },
        error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, const std::string& origin,
                                                const TextureLoader& loadTexture, std::string& error)
{
    nlohmann::json document;
    if (std::string problem; !ParseJsonText(json, document, problem))
    {
        error = fmt::format("{}: {}", origin, problem);
        return nullptr;
    }
    if (!document.is_object() || !document.contains("texture") || !document.contains("sprites") ||
        !document["sprites"].is_object())
    {
        error = fmt::format("{}: a sprite atlas needs \"texture\" and \"sprites\"", origin);
        return nullptr;
    }
    // The texture name is authored data: it may only name a file beside the atlas.
    const std::string textureName =
        document["texture"].is_string() ? document["texture"].get<std::string>() : "";
    // A texture value that is not a string was turned into an empty name above, so it ends in this
    // same error, before the loader is called.
    if (textureName.empty() || textureName.find('/') != std::string::npos ||
        textureName.find("..") != std::string::npos)
    {
        error = fmt::format("{}: \"texture\" must be a file name beside the atlas", origin);
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    // The texture comes before the sprites because their rectangles are checked against its real
    // size, not against the width and height written in the JSON. On failure the loader has
    // already set the message.
    atlas->mTexture = loadTexture(textureName, error);
    if (!atlas->mTexture)
        return nullptr;
    const float width = static_cast<float>(atlas->mTexture->Width());
    const float height = static_cast<float>(atlas->mTexture->Height());
    for (const auto& [name, entry] : document["sprites"].items())
    {
        const std::string at = fmt::format("{}: $.sprites.{}", origin, name);
        if (!entry.is_object())
        {
            error = at + ": expected an object {x, y, w, h}";
            return nullptr;
        }
        // Missing keys keep the value 0. A sprite may therefore omit x or y, while a missing w or
        // h fails the size check below.
        float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const char* const keys[4] = {"x", "y", "w", "h"};
        for (int i = 0; i < 4; ++i)
            if (const auto value = entry.find(keys[i]); value != entry.end() && !JsonToFloat(*value, rect[i]))
            {
                error = fmt::format("{}.{}: expected a number", at, keys[i]);
                return nullptr;
            }
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // Touching the edge is allowed: in a texture 1024 wide, x 928 with w 96 ends at 1024 and
        // passes, while x 1000 ends at 1096 and is refused.
        if (w <= 0.0f || h <= 0.0f || x < 0.0f || y < 0.0f || x + w > width || y + h > height)
        {
            error = fmt::format("{}: sprite \"{}\" lies outside the texture", origin, name);
            return nullptr;
        }
        glm::vec4 border(0.0f);
        if (const auto borders = entry.find("border"); borders != entry.end())
        {
            // The flag also guards the loop, so an array of the wrong length is not indexed and
            // reading stops at the first value that is not a number. Without a border key the
            // border stays zero.
            bool read = borders->is_array() && borders->size() == 4;
            for (int i = 0; read && i < 4; ++i)
                read = JsonToFloat((*borders)[static_cast<std::size_t>(i)], border[i]);
            if (!read)
            {
                error = at + ".border: expected [left, bottom, right, top], four numbers";
                return nullptr;
            }
        }
        // Each sprite shares ownership of the texture, so a sprite still held elsewhere keeps the
        // texture alive after the atlas is gone.
        atlas->mSprites.emplace(
            name, std::make_shared<Sprite>(name, atlas->mTexture, UiRect{{x, y}, {w, h}}, border));
    }
    return atlas;
}

SpritePtr SpriteAtlas::Find(std::string_view name) const
{
    // The map is keyed by std::string, so the view is copied for the lookup. An unknown name gives
    // null without a message; LoadSprite adds its own.
    const auto found = mSprites.find(std::string(name));
    return found == mSprites.end() ? nullptr : found->second;
}

std::shared_ptr<Sprite> SpriteAtlas::LoadSprite(Resources& resources, std::string_view path,
                                                std::string& error)
{
    // The last slash separates atlas and sprite, so a sprite name containing a slash cannot be
    // reached by path. "coin" and "UI/Atlas/" are both refused.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size())
    {
        error = fmt::format("sprite path \"{}\" is not \"Atlas/Name\"", path);
        return nullptr;
    }
    const std::string_view atlasPath = path.substr(0, slash);
    const std::string_view spriteName = path.substr(slash + 1);
    std::string file;
    if (!resources.ToFilePath(atlasPath, ".json", file, error))
        return nullptr;
#ifdef VL_GENERATED_ASSETS_DIR
    // The generated file is tried only when the first one does not exist. From here on, the cache
    // key and messages use whichever path was chosen.
    if (!std::filesystem::exists(file))
        file = std::string(VL_GENERATED_ASSETS_DIR) + "/" + std::string(atlasPath) + ".json";
#endif
    // Interface atlases are few and used all game long: loaded once, kept.
    static std::map<std::string, std::shared_ptr<SpriteAtlas>> cache;
    // Indexing creates an empty entry for a new file. A failed load leaves it null, so the next
    // request tries again instead of remembering the failure.
    std::shared_ptr<SpriteAtlas> atlas = cache[file];
    if (!atlas)
    {
        atlas = LoadFile(file, error);
        if (!atlas)
            return nullptr;
        cache[file] = atlas;
    }
    SpritePtr sprite = atlas->Find(spriteName);
    if (!sprite)
        error = fmt::format("atlas {} has no sprite \"{}\"", file, spriteName);
    return sprite;
}

} // namespace Engine
