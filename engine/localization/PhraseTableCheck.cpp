/*
 * Finds the keys and tokens that one phrase table lacks compared with another, adding one error
 * per gap.
 */
#include "engine/localization/PhraseTableCheck.h"

#include "engine/localization/PhraseTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Engine
{

// Follows the brace rules of Localization::Format, and the two must stay in step. "{{A}} {B} {B}"
// gives just B, once.
std::set<std::string> PhraseTableCheck::Tokens(std::string_view text)
{
    std::set<std::string> tokens;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '{')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '{')
        {
            ++i;
            continue;
        }
        const std::size_t end = text.find('}', i + 1);
        // An unclosed brace ends the scan, as Format treats the rest as plain text.
        if (end == std::string_view::npos)
            break;
        tokens.emplace(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return tokens;
}

// Works in one direction: keys or tokens that only `table` has are not reported.
void PhraseTableCheck::Compare(const PhraseTable& table, const std::string& file, const PhraseTable& other,
                               const std::string& otherFile, LoadErrors& errors)
{
    // Sorted, so the report reads the same on every run.
    std::vector<std::string> keys;
    for (const auto& [key, text] : other.Phrases())
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
    {
        const std::string* mine = table.Find(key);
        if (!mine)
        {
            errors.push_back({file, "$.phrases",
                              fmt::format("phrase key \"{}\" is missing (it is in {})", key, otherFile)});
            continue;
        }
        const std::set<std::string> have = Tokens(*mine);
        // The key came from `other`, so its Find cannot return null here. If `other` uses {LEVEL}
        // and {NAME} and this phrase has only {NAME}, one error names {LEVEL}.
        for (const std::string& token : Tokens(*other.Find(key)))
            if (!have.contains(token))
                errors.push_back(
                    {file, "$.phrases." + key,
                     fmt::format("the phrase lacks the token {{{}}} that {} uses", token, otherFile)});
    }
}

} // namespace Engine
