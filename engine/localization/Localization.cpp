/*
 * Holds the loaded phrase tables and turns keys into finished text. LoadFolder parses files and
 * passes each table to AddTable; Translate looks a key up in the current table, then in the first
 * one, and sends the text through Format. The position in mTables therefore matters, since its
 * front is the fallback. mMissing collects keys the current language lacked, while mReported keeps
 * the log to one line per problem.
 */
#include "engine/localization/Localization.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>

namespace Engine
{

// A folder that cannot be opened gives one error and 0. A file that fails to load adds its error
// and is skipped, and the others still load.
int Localization::LoadFolder(const std::string& folder, std::vector<std::string>& errors)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec)
    {
        errors.push_back("cannot list phrase tables in " + folder + ": " + ec.message());
        return 0;
    }
    // The fallback language loads first whatever the folder's order.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b)
              {
                  // With en.json, ja.json and zh-CN.json the order becomes zh-CN, en, ja. Without
                  // a zh-CN file, plain path order decides which table comes first.
                  const bool chineseA = a.stem() == "zh-CN";
                  const bool chineseB = b.stem() == "zh-CN";
                  return chineseA != chineseB ? chineseA : a < b;
              });
    int loaded = 0;
    for (const auto& file : files)
    {
        PhraseTable table;
        std::string error;
        if (table.LoadFile(file.string(), error))
        {
            // Each table added fires Changed, so listeners may refresh several times during one
            // folder load.
            AddTable(std::move(table));
            ++loaded;
        }
        else
            errors.push_back(error);
    }
    return loaded;
}

// A table for a known language replaces the old one in its place, so reloading the fallback keeps
// it at the front. Only the current language's table clears keys from mMissing; mReported is kept,
// so a key already logged for a language is not logged again.
void Localization::AddTable(PhraseTable table)
{
    bool replaced = false;
    for (PhraseTable& existing : mTables)
        if (existing.Language() == table.Language())
        {
            existing = std::move(table);
            replaced = true;
            break;
        }
    if (!replaced)
        mTables.push_back(std::move(table));
    // Reads the name from mTables because `table` has been moved from by now.
    if (mLanguage.empty())
        mLanguage = mTables.front().Language();
    // A new or reloaded table may bring keys reported missing before.
    if (const PhraseTable* current = Table(mLanguage))
        std::erase_if(mMissing, [current](const std::string& key) { return current->Find(key) != nullptr; });
    Changed.Invoke();
}

std::vector<std::string> Localization::Languages() const
{
    std::vector<std::string> languages;
    for (const PhraseTable& table : mTables)
        languages.push_back(table.Language());
    return languages;
}

// The pointer leads into mTables, so do not keep it across AddTable, which may move or replace the
// tables.
const PhraseTable* Localization::Table(std::string_view language) const
{
    for (const PhraseTable& table : mTables)
        if (table.Language() == language)
            return &table;
    return nullptr;
}

bool Localization::SetLanguage(std::string_view language)
{
    if (!Table(language))
    {
        Log::WarningFrom("Localization", "No phrase table for language \"{}\"; staying with {}", language,
                         mLanguage);
        return false;
    }
    // Choosing the current language again succeeds without firing Changed.
    if (language == mLanguage)
        return true;
    mLanguage = std::string(language);
    Changed.Invoke();
    return true;
}

void Localization::SetGlobalToken(std::string name, std::string value)
{
    auto found = mGlobalTokens.find(name);
    // An unchanged value stops here: setting LEVEL to "3" twice refreshes the labels once.
    if (found != mGlobalTokens.end() && found->second == value)
        return;
    mGlobalTokens[std::move(name)] = std::move(value);
    Changed.Invoke();
}

const std::string* Localization::GlobalToken(std::string_view name) const
{
    const auto found = mGlobalTokens.find(name);
    return found == mGlobalTokens.end() ? nullptr : &found->second;
}

// Looks at the current language only, so Translate may still find fallback text for a key that
// gives false here.
bool Localization::HasPhrase(std::string_view key) const
{
    const PhraseTable* table = Table(mLanguage);
    return table && table->Find(key);
}

std::string Localization::Translate(std::string_view key, const Tokens& tokens)
{
    // Labels may refresh on wake before the tables are read: nothing is
    // missing yet, the key is shown until the tables arrive.
    if (mTables.empty())
        return std::string(key);
    const PhraseTable* current = Table(mLanguage);
    const std::string* text = current ? current->Find(key) : nullptr;
    if (!text)
    {
        const std::string keyText(key);
        // The key counts as missing even when the fallback below supplies a text.
        mMissing.insert(keyText);
        const PhraseTable* fallback = mTables.empty() ? nullptr : &mTables.front();
        if (fallback && fallback != current)
            text = fallback->Find(key);
        // insert().second is true only the first time. The language is part of the entry, so the
        // same key is logged again for another language.
        if (mReported.insert(mLanguage + "\n" + keyText).second)
        {
            const std::string file =
                current ? current->Origin() : "assets/Localization/" + mLanguage + ".json";
            if (text)
                Log::WarningFrom("Localization", "Phrase \"{}\" is missing in {} ({}); showing {}", keyText,
                                 mLanguage, file, fallback->Language());
            else
                Log::ErrorFrom("Localization", "Phrase \"{}\" is in no phrase table; add it to {}", keyText,
                               file);
        }
        // The bare key is returned without going through Format.
        if (!text)
            return keyText;
    }
    return Format(*text, tokens);
}

// One pass from left to right: with N = 5, "{{x}} {N}" becomes "{x} 5". Inserted values are not
// scanned again, so braces inside a value appear as they are.
std::string Localization::Format(std::string_view text, const Tokens& tokens)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Doubled braces must be tested before the token case, or "{{" would start a token. A
        // single "}" is copied as plain text.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c)
        {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{')
        {
            out.push_back(c);
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        // A brace that is never closed is no token; the rest of the text is copied unchanged.
        if (close == std::string_view::npos)
        {
            out.append(text.substr(i));
            break;
        }
        const std::string_view name = text.substr(i + 1, close - i - 1);
        const std::string* value = nullptr;
        // The call's tokens are searched first and hide a global one of the same name; among
        // duplicates the first wins.
        for (const auto& [tokenName, tokenValue] : tokens)
            if (tokenName == name)
            {
                value = &tokenValue;
                break;
            }
        if (!value)
            value = GlobalToken(name);
        if (value)
            out.append(*value);
        else
        {
            out.append(text.substr(i, close - i + 1));
            if (mReported.insert("token\n" + std::string(name)).second)
                Log::WarningFrom("Localization",
                                 "Token {{{}}} has no value (SetGlobalToken or the call's tokens)", name);
        }
        // Continues after the closing brace: in "Lv {LEVEL}" i goes from 3 to 9, and the loop
        // steps to 10.
        i = close;
    }
    return out;
}

} // namespace Engine
