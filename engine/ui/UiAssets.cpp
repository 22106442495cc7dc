#include "engine/ui/UiAssets.h"

#include "engine/container/TypeId.h"
#include "engine/scenes/AssetValidator.h"
#include "engine/scenes/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace Engine
{

std::shared_ptr<Font> LoadFontAsset(std::string_view json, const std::string& origin, std::string& error)
{
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("family"))
    {
        error = fmt::format("{}: a font asset is a JSON object with at least \"family\"", origin);
        return nullptr;
    }
    const std::string family = document.value("family", "");
    const std::string style = document.value("style", "Regular");
    const std::string language = document.value("language", "");
    std::string lookupError;
    if (std::shared_ptr<Font> font = Font::FindSystem(family, style, language, lookupError))
        return font;
    const std::string file = document.value("fallbackFile", "");
    if (file.empty())
    {
        error = fmt::format("{}: {}", origin, lookupError);
        return nullptr;
    }
    std::shared_ptr<Font> font = Font::Load(file, document.value("fallbackFace", 0), error);
    if (!font)
        error = fmt::format("{}: {}; {}", origin, lookupError, error);
    return font;
}

namespace
{
// --validate checks font assets and the art manifest the way the game and
// the build read them.
// Every Resources can load fonts and sprites.
const bool cLoadersRegistered = Resources::AddLoaderSetup(&RegisterUiAssetLoaders);
const bool cKindsRegistered = []
{
    AssetValidator::RegisterKind("font",
                                 [](Resources& resources, const std::string& resource, LoadErrors& errors)
                                 {
                                     std::string error;
                                     std::shared_ptr<const std::string> text =
                                         resources.Text(resource, ".json", error);
                                     if (!text || !LoadFontAsset(*text, resource, error))
                                         errors.push_back({resource + ".json", "$", error});
                                 });
    AssetValidator::RegisterKind(
        "ui-art",
        [](Resources& resources, const std::string& resource, LoadErrors& errors)
        {
            std::string error;
            std::shared_ptr<const std::string> text = resources.Text(resource, ".json", error);
            const nlohmann::json document =
                text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
            const std::string file = resource + ".json";
            if (!document.is_object())
            {
                errors.push_back({file, "$", text ? "not a JSON object" : error});
                return;
            }
            const std::filesystem::path folder = std::filesystem::path(resources.Root()) / resource;
            const nlohmann::json borders = document.value("borders", nlohmann::json::object());
            for (const auto& [name, border] : borders.items())
            {
                if (!std::filesystem::exists(folder.parent_path() / (name + ".svg")))
                    errors.push_back({file, "$.borders." + name, "no " + name + ".svg beside the manifest"});
                if (!border.is_array() || border.size() != 4)
                    errors.push_back({file, "$.borders." + name, "a border is [left, bottom, right, top]"});
            }
        });
    return true;
}();
} // namespace

void RegisterUiAssetLoaders(Resources& resources)
{
    resources.RegisterLoader(
        TypeId::Of<Font>(),
        [](Resources& owner, std::string_view path, std::string& error) -> std::shared_ptr<void>
        {
            std::shared_ptr<const std::string> text = owner.Text(path, ".json", error);
            if (!text)
                return nullptr;
            return LoadFontAsset(*text, std::string(path), error);
        });
    resources.RegisterLoader(
        TypeId::Of<Sprite>(),
        [](Resources& owner, std::string_view path, std::string& error) -> std::shared_ptr<void>
        { return SpriteAtlas::LoadSprite(owner, path, error); });
}

} // namespace Engine
