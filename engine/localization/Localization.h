#pragma once

#include "engine/core/Event.h"
#include "engine/localization/PhraseTable.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

// Translates phrase keys into the current language and fills in tokens.
//
// Token syntax: "{NAME}" in a phrase is replaced by the token NAME, looked
// up first in the tokens passed with the call, then in the global tokens
// (SetGlobalToken). "{{" and "}}" stand for literal braces. A token with no
// value stays as written ("{LEVEL}") and is reported once, so a missing
// value is visible on screen and in the log.
//
// A key the current language lacks falls back to the fallback language
// (the first table added, Simplified Chinese in the game) and is reported;
// a key no table has is reported and shown as the key itself. Every report
// names the key, the language and the file to add it to, once per key.
// Before any table is added a key shows as itself and nothing is reported
// (labels may refresh before the tables are read); a table added later
// clears the keys it brings from MissingKeys.
// Changed fires after the language or a global token changes, so labels
// bound to keys refresh themselves.
class Localization
{
public:
    using Tokens = std::vector<std::pair<std::string, std::string>>;

    // Loads every *.json phrase table in a folder ("assets/Localization").
    // Returns the number loaded; problems go to `errors`.
    int LoadFolder(const std::string& folder, std::vector<std::string>& errors);
    // The first table added is the fallback and, until SetLanguage, the current one.
    void AddTable(PhraseTable table);

    std::vector<std::string> Languages() const;
    const std::string& Language() const { return mLanguage; }
    // False (and nothing changes) for a language without a table.
    bool SetLanguage(std::string_view language);
    const PhraseTable* Table(std::string_view language) const;

    void SetGlobalToken(std::string name, std::string value);
    void SetGlobalToken(std::string name, long long value)
    {
        SetGlobalToken(std::move(name), std::to_string(value));
    }
    const std::string* GlobalToken(std::string_view name) const;

    // The phrase for `key` with its tokens filled in.
    std::string Translate(std::string_view key, const Tokens& tokens = {});
    bool HasPhrase(std::string_view key) const;
    // Token substitution on any text (no lookup of a key).
    std::string Format(std::string_view text, const Tokens& tokens = {});

    // Keys asked for that the current language or every table lacked.
    const std::set<std::string>& MissingKeys() const { return mMissing; }

    Event<> Changed;

private:
    std::vector<PhraseTable> mTables;
    std::string mLanguage;
    std::map<std::string, std::string, std::less<>> mGlobalTokens;
    std::set<std::string> mMissing;
    std::set<std::string> mReported;
};

} // namespace Engine
