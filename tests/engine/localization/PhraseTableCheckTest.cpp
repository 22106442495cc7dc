/*
 * Checks the comparison of phrase tables, which finds keys and tokens that one language has and
 * another lacks. Tokens extracts the names in braces from a phrase, and Compare reports what the
 * first table lacks against the second. The last test reaches the same check through the asset
 * validator, with two files written to a temporary folder.
 */
#include "engine/localization/PhraseTableCheck.h"
#include "engine/content/AssetValidator.h"
#include "engine/localization/PhraseTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

TEST(PhraseTableCheckTest, TokensAreTheNamesInBracesButNotLiteralBraces)
{
    using Set = std::set<std::string>;
    // A doubled brace is literal text and an unclosed one starts no token, so neither adds a name
    // to the set.
    const std::vector<std::pair<std::string, Set>> cases = {
        {"第{LEVEL}关 完成!", {"LEVEL"}}, {"{WORLD} {LEVEL}", {"WORLD", "LEVEL"}},
        {"{{not a token}} {A}", {"A"}},   {"no tokens", {}},
        {"unclosed {LEVEL", {}},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Engine::PhraseTableCheck::Tokens(text), tokens) << text;
}

TEST(PhraseTableCheckTest, AMissingKeyOrTokenIsNamedWithTheFileToFix)
{
    Engine::PhraseTable zh;
    zh.Set("WinScreen/Title", "第{LEVEL}关 完成!");
    zh.Set("Settings/Music", "音乐");
    Engine::PhraseTable en;
    en.Set("WinScreen/Title", "Level complete!");

    Engine::LoadErrors errors;
    // The table under test comes first and the reference second; errors are filed under the first
    // one's name.
    Engine::PhraseTableCheck::Compare(en, "Localization/en.json", zh, "Localization/zh-CN.json", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].file, "Localization/en.json");
    EXPECT_NE(errors[0].message.find("\"Settings/Music\" is missing"), std::string::npos) << errors[0].Text();
    EXPECT_EQ(errors[1].path, "$.phrases.WinScreen/Title");
    EXPECT_NE(errors[1].message.find("{LEVEL}"), std::string::npos) << errors[1].Text();

    errors.clear();
    // With the roles swapped nothing is reported: the extra key and the extra {LEVEL} on the
    // Chinese side are no error in this direction.
    Engine::PhraseTableCheck::Compare(zh, "Localization/zh-CN.json", en, "Localization/en.json", errors);
    EXPECT_TRUE(errors.empty()) << "the Chinese table has every key and token of the English one";
}

// Through `--validate`: two tables side by side in an assets folder.
TEST(PhraseTableCheckTest, TheValidatorComparesTheTablesOfAFolder)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vaultline-phrases-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Localization");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the validator reads it.
    std::ofstream(root / "Localization/zh-CN.json")
        << R"({"kind": "phrases", "language": "zh-CN", "name": "简体中文",
              "phrases": {"MainScreen/Level": "第{CURRENT_LEVEL}关", "MainScreen/Play": "开始游戏"}})";
    std::ofstream(root / "Localization/en.json")
        << R"({"kind": "phrases", "language": "en", "name": "English",
              "phrases": {"MainScreen/Level": "Level"}})";
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root.string(), {});
    std::string all;
    for (const Engine::LoadError& error : errors)
        all += error.Text() + "\n";
    // One missing key and one missing token, both in en.json. All messages are joined so that a
    // failure prints the whole list.
    EXPECT_EQ(errors.size(), 2u) << all;
    EXPECT_NE(all.find("en.json: $.phrases: phrase key \"MainScreen/Play\" is missing"), std::string::npos)
        << all;
    EXPECT_NE(all.find("en.json: $.phrases.MainScreen/Level: the phrase lacks the token {CURRENT_LEVEL}"),
              std::string::npos)
        << all;
    std::filesystem::remove_all(root);
}

} // namespace
