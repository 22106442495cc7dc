#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

// The phrases of one language: key -> text with tokens. Loaded from an
// authored JSON file:
//   { "language": "zh-CN", "name": "简体中文", "phrases": { "RetryScreen/Title": "挑战失败", ... } }
class PhraseTable
{
public:
    // False with `error` saying what is wrong (file, field) when the file
    // cannot be used; nothing is half-loaded.
    [[nodiscard]] bool LoadFile(const std::string& path, std::string& error);
    [[nodiscard]] bool LoadText(std::string_view json, const std::string& origin, std::string& error);

    const std::string& Language() const { return mLanguage; }
    const std::string& DisplayName() const { return mName; }
    const std::string& Origin() const { return mOrigin; }
    const std::unordered_map<std::string, std::string>& Phrases() const { return mPhrases; }
    // Null when the key is not in the table.
    const std::string* Find(std::string_view key) const;
    void Set(std::string key, std::string text) { mPhrases[std::move(key)] = std::move(text); }
    void SetLanguage(std::string code) { mLanguage = std::move(code); }

private:
    std::string mLanguage;
    std::string mName;
    std::string mOrigin;
    std::unordered_map<std::string, std::string> mPhrases;
};

} // namespace Engine
