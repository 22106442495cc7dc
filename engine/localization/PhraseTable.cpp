/*
 * Loads the phrases of one language from JSON and registers the check for the "phrases" asset
 * kind. LoadFile reads the bytes and LoadText does all the checking, so both routes accept the
 * same documents. The registered check loads the table through Resources, then loads each other
 * JSON file in its folder and has PhraseTableCheck compare the two.
 */
#include "engine/localization/PhraseTable.h"

#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/localization/PhraseTableCheck.h"

#include "engine/io/backend/JsonText.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine
{

namespace
{
// The lambda is called during static initialisation; the constant exists to give that call a place
// to run.
const bool cPhraseTableKindRegistered = []
{
    AssetValidator::RegisterKind(
        "phrases",
        [](Resources& resources, const std::string& resource, LoadErrors& errors)
        {
            std::string error;
            PhraseTable table;
            std::shared_ptr<const std::string> text = resources.Text(resource, ".json", error);
            // The null test comes first because the text is dereferenced in the same condition.
            // Either failure ends the check, as there is no table to compare.
            if (!text || !table.LoadText(*text, resource + ".json", error))
            {
                errors.push_back({resource + ".json", "$", error});
                return;
            }
            // The other languages beside it: same keys, same tokens.
            std::string file;
            // Without a file path there is no folder to list, so the comparison is skipped and no
            // error is added.
            if (!resources.ToFilePath(resource, ".json", file, error))
                return;
            const std::filesystem::path folder = std::filesystem::path(file).parent_path();
            // "Localization/zh-CN" gives "Localization/". Without a slash, npos + 1 wraps to 0 and
            // the prefix is empty.
            const std::string prefix = resource.substr(0, resource.find_last_of('/') + 1);
            std::error_code failed;
            // If the folder cannot be opened, the iterator equals the end and the loop does not
            // run.
            for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
            {
                const std::filesystem::path path = entry.path();
                if (path.extension() != ".json" || path == std::filesystem::path(file))
                    continue;
                PhraseTable other;
                std::string problem;
                // An unreadable sibling is reported when it is checked itself.
                if (!other.LoadFile(path.string(), problem))
                    continue;
                // Reports only what this table lacks; the opposite direction is covered when the
                // sibling is the resource being checked.
                PhraseTableCheck::Compare(table, resource + ".json", other, prefix + path.filename().string(),
                                          errors);
            }
        });
    return true;
}();
} // namespace

// Binary mode hands the parser the bytes unchanged. The path also becomes the table's origin and
// the start of LoadText's messages.
bool PhraseTable::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = fmt::format("cannot read phrase table {}", path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return LoadText(text.str(), path, error);
}

// Everything that can be refused is checked against locals first. The members change only after
// the last check, so a failed reload keeps the old phrases.
bool PhraseTable::LoadText(std::string_view json, const std::string& origin, std::string& error)
{
    nlohmann::json document;
    if (std::string problem; !ParseJsonText(json, document, problem))
    {
        error = fmt::format("{}: not a JSON object ({})", origin, problem);
        return false;
    }
    if (!document.is_object())
    {
        error = fmt::format("{}: not a JSON object", origin);
        return false;
    }
    const auto language = document.find("language");
    // The order matters: get<std::string>() would throw on a value of another type.
    if (language == document.end() || !language->is_string() || language->get<std::string>().empty())
    {
        error = fmt::format("{}: \"language\" (a code such as \"zh-CN\") is missing", origin);
        return false;
    }
    const auto phrases = document.find("phrases");
    if (phrases == document.end() || !phrases->is_object())
    {
        error = fmt::format("{}: \"phrases\" (an object of key: text) is missing", origin);
        return false;
    }
    std::unordered_map<std::string, std::string> loaded;
    for (const auto& [key, text] : phrases->items())
    {
        if (!text.is_string())
        {
            error = fmt::format("{}: phrase \"{}\" is not a string", origin, key);
            return false;
        }
        loaded.emplace(key, text.get<std::string>());
    }
    mLanguage = language->get<std::string>();
    const auto name = document.find("name");
    // The name is optional and falls back to the language code, so mLanguage has to be set before
    // this line.
    mName = name != document.end() && name->is_string() ? name->get<std::string>() : mLanguage;
    mOrigin = origin;
    mPhrases = std::move(loaded);
    return true;
}

// The map is keyed by std::string, so the view is copied for the lookup. The pointer leads into
// the table and does not outlast a successful reload.
const std::string* PhraseTable::Find(std::string_view key) const
{
    const auto found = mPhrases.find(std::string(key));
    return found == mPhrases.end() ? nullptr : &found->second;
}

} // namespace Engine
