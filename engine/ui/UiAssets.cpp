/*
 * Turns font JSON into shared fonts and hooks fonts, sprites and their checks into the content
 * system. LoadFontAsset parses through ReadFontAsset, asks for the system font, then tries the
 * fallback file. Two namespace-scope constants do their registering during static initialisation:
 * one hands RegisterUiAssetLoaders to Resources, the other adds the "font" and "ui-art" kinds to
 * the validator. The loader and the font check share LoadFontAsset, so both accept the same files.
 */
#include "engine/ui/UiAssets.h"

#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeId.h"
#include "engine/io/backend/JsonText.h"
#include "engine/ui/canvas/SpriteAtlas.h"
#include "engine/ui/text/Font.h"

#include <fmt/format.h>

#include <filesystem>

namespace Engine
{

bool ReadFontAsset(std::string_view json, const std::string& origin, FontAssetDescription& out,
                   std::string& error)
{
    nlohmann::json document;
    if (std::string problem; !ParseJsonText(json, document, problem))
    {
        error = fmt::format("{}: {}", origin, problem);
        return false;
    }
    // Only the presence of "family" is tested here; its type is checked with the other strings in
    // the loop.
    if (!document.is_object() || !document.contains("family"))
    {
        error = fmt::format("{}: a font asset is a JSON object with at least \"family\"", origin);
        return false;
    }
    // Filled in place of `out`, so a file rejected halfway leaves the caller's description
    // untouched.
    FontAssetDescription read;
    for (const auto& [key, value] : document.items())
    {
        // Maps the key to the string field it fills; null means the key is not one of the four
        // strings. Keys matched neither here nor by "fallbackFace" are skipped without an error.
        std::string* text = key == "family"         ? &read.family
                            : key == "style"        ? &read.style
                            : key == "language"     ? &read.language
                            : key == "fallbackFile" ? &read.fallbackFile
                                                    : nullptr;
        if (text && value.is_string())
            *text = value.get<std::string>();
        else if (text)
        {
            error = fmt::format("{}: $.{}: expected a string", origin, key);
            return false;
        }
        else if (key == "fallbackFace")
        {
            if (!JsonToInt(value, read.fallbackFace) || read.fallbackFace < 0)
            {
                error = fmt::format("{}: $.fallbackFace: expected a face index of at least 0", origin);
                return false;
            }
        }
    }
    out = std::move(read);
    return true;
}

std::shared_ptr<Font> LoadFontAsset(std::string_view json, const std::string& origin, std::string& error)
{
    FontAssetDescription asset;
    if (!ReadFontAsset(json, origin, asset, error))
        return nullptr;
    // Kept apart from `error`, so a failed system lookup is reported only if the fallback fails
    // too.
    std::string lookupError;
    if (std::shared_ptr<Font> font = Font::FindSystem(asset.family, asset.style, asset.language, lookupError))
        return font;
    if (asset.fallbackFile.empty())
    {
        error = fmt::format("{}: {}", origin, lookupError);
        return nullptr;
    }
    std::shared_ptr<Font> font = Font::Load(asset.fallbackFile, asset.fallbackFace, error);
    // The old `error` from Font::Load is formatted into the new message before the assignment
    // replaces it, so both causes appear: origin, lookup problem, then file problem.
    if (!font)
        error = fmt::format("{}: {}; {}", origin, lookupError, error);
    return font;
}

namespace
{
// --validate checks font assets and the art manifest the way the game and
// the build read them.
// Every Resources can load fonts and sprites.
const bool cUiAssetsLoadersRegistered = Resources::AddLoaderSetup(&RegisterUiAssetLoaders);
// The lambda is called on the spot; its `true` only gives the constant a value so that the
// registrations run during initialisation.
const bool cUiAssetsKindsRegistered = []
{
    AssetValidator::RegisterKind("font",
                                 [](Resources& resources, const std::string& resource, LoadErrors& errors)
                                 {
                                     std::string error;
                                     std::shared_ptr<const std::string> text =
                                         resources.Text(resource, ".json", error);
                                     // A null text short-circuits the load and leaves the message
                                     // from Text in `error`. The font is really loaded and then
                                     // dropped, so the result also depends on the fonts installed
                                     // on the machine running the check.
                                     if (!text || !LoadFontAsset(*text, resource, error))
                                         errors.push_back({resource + ".json", "$", error});
                                 });
    AssetValidator::RegisterKind(
        "ui-art",
        [](Resources& resources, const std::string& resource, LoadErrors& errors)
        {
            std::string error;
            std::shared_ptr<const std::string> text = resources.Text(resource, ".json", error);
            nlohmann::json document;
            const std::string file = resource + ".json";
            if (!text || !ParseJsonText(*text, document, error) || !document.is_object())
            {
                // Three failures meet here. An empty `error` is taken to mean that the text parsed
                // but its top level is, say, an array.
                errors.push_back({file, "$", error.empty() ? "not a JSON object" : error});
                return;
            }
            // The manifest path without its extension. For resource "UI/Atlas" this is
            // <root>/UI/Atlas, and its parent <root>/UI, where the manifest lies, is searched for
            // the svg files.
            const std::filesystem::path folder = std::filesystem::path(resources.Root()) / resource;
            // A manifest without "borders" yields an empty object and passes; a value of another
            // type reaches the check below.
            const nlohmann::json borders = document.value("borders", nlohmann::json::object());
            if (!borders.is_object())
            {
                errors.push_back({file, "$.borders", "expected an object of name: border"});
                return;
            }
            for (const auto& [name, border] : borders.items())
            {
                // The two checks are independent, so one name can report both a missing drawing
                // and a malformed border.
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
    // Loaders return shared_ptr<void>; the TypeId key records which type the pointer really holds,
    // so key and returned type must match.
    resources.RegisterLoader(
        TypeId::Of<Font>(),
        [](Resources& owner, std::string_view path, std::string& error) -> std::shared_ptr<void>
        {
            // Asset paths carry no extension: "Fonts/NotoSansSC-Bold" is read with ".json"
            // supplied here.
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
