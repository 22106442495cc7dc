#include "engine/ui/SpriteAtlas.h"

#include "engine/render/Image.h"
#include "engine/scenes/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("texture") ||
        !document.contains("sprites") || !document["sprites"].is_object())
    {
        error = fmt::format("{}: a sprite atlas needs \"texture\" and \"sprites\"", jsonPath);
        return nullptr;
    }
    // The texture name is authored data: it may only name a file beside the atlas.
    const std::string textureName =
        document["texture"].is_string() ? document["texture"].get<std::string>() : "";
    if (textureName.empty() || textureName.find('/') != std::string::npos ||
        textureName.find("..") != std::string::npos)
    {
        error = fmt::format("{}: \"texture\" must be a file name beside the atlas", jsonPath);
        return nullptr;
    }
    const std::filesystem::path texturePath = std::filesystem::path(jsonPath).parent_path() / textureName;
    Image image = Image::LoadFile(texturePath.string());
    if (image.IsEmpty())
    {
        error = fmt::format("{}: cannot read its texture {}", jsonPath, texturePath.string());
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->mTexture = std::make_shared<UiTexture>(texturePath.filename().string(), image.width, image.height,
                                                  std::move(image.pixels));
    for (const auto& [name, entry] : document["sprites"].items())
    {
        const float x = entry.value("x", 0.0f), y = entry.value("y", 0.0f);
        const float w = entry.value("w", 0.0f), h = entry.value("h", 0.0f);
        if (w <= 0.0f || h <= 0.0f || x < 0.0f || y < 0.0f ||
            x + w > static_cast<float>(atlas->mTexture->Width()) ||
            y + h > static_cast<float>(atlas->mTexture->Height()))
        {
            error = fmt::format("{}: sprite \"{}\" lies outside the texture", jsonPath, name);
            return nullptr;
        }
        glm::vec4 border(0.0f);
        if (entry.contains("border") && entry["border"].is_array() && entry["border"].size() == 4)
            for (int i = 0; i < 4; ++i)
                border[i] = entry["border"][static_cast<std::size_t>(i)].get<float>();
        atlas->mSprites.emplace(
            name, std::make_shared<Sprite>(name, atlas->mTexture, UiRect{{x, y}, {w, h}}, border));
    }
    return atlas;
}

SpritePtr SpriteAtlas::Find(std::string_view name) const
{
    const auto found = mSprites.find(std::string(name));
    return found == mSprites.end() ? nullptr : found->second;
}

std::shared_ptr<Sprite> SpriteAtlas::LoadSprite(Resources& resources, std::string_view path,
                                                std::string& error)
{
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
    if (!std::filesystem::exists(file))
        file = std::string(VL_GENERATED_ASSETS_DIR) + "/" + std::string(atlasPath) + ".json";
#endif
    // Interface atlases are few and used all game long: loaded once, kept.
    static std::map<std::string, std::shared_ptr<SpriteAtlas>> cache;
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
