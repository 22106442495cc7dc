/*
 * Checks phrase lookup from the shipped tables up to the labels that show them. The fixture loads
 * the Chinese and English tables into one shared Localization, and the tests then change its
 * language, tokens and tables and watch what Translate returns and what it records as missing. A
 * bound label listens to that same object and rewrites its Text when a token or the language
 * changes. Other tests cover lookups before loading, agreement between the tables and with the
 * font, and the errors for malformed files.
 */
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/LocalizedText.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

bool Logged(const TestSupport::LogCapture& log, const std::string& fragment)
{
    for (const auto& line : log.Lines())
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

class LocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::string> errors;
        ASSERT_EQ(localization->LoadFolder(VL_SOURCE_DIR "/assets/Localization", errors), 2);
        EXPECT_TRUE(errors.empty());
    }
    std::shared_ptr<Engine::Localization> localization = std::make_shared<Engine::Localization>();
};

TEST_F(LocalizationTest, ChineseIsTheDefaultAndTokensFillIn)
{
    EXPECT_EQ(localization->Language(), "zh-CN");
    // A token's value may itself be a translated phrase; here the world's name is put into the
    // title below.
    localization->SetGlobalToken("WORLD", localization->Translate("Worlds/Desert"));
    EXPECT_EQ(localization->Translate("WorldWinScreen/Title"), "沙漠 完成!");
    localization->SetGlobalToken("POWER_LEVEL", 12);
    EXPECT_EQ(localization->Translate("Upgrade/Power"), "力量 Lv.12");
    // The call's tokens win over global ones.
    EXPECT_EQ(localization->Translate("Upgrade/Power", {{"POWER_LEVEL", "3"}}), "力量 Lv.3");
    // Doubled braces come out as single literal ones, so {{x}} becomes {x} and is not looked up as
    // a token.
    EXPECT_EQ(localization->Format("{{x}} = {LEVEL}", {{"LEVEL", "7"}}), "{x} = 7");
}

TEST_F(LocalizationTest, MissingKeysAndTokensAreReportedAndVisible)
{
    TestSupport::LogCapture log;
    EXPECT_EQ(localization->Translate("Worlds/Volcano"), "Worlds/Volcano");
    EXPECT_EQ(localization->Translate("Worlds/Volcano"), "Worlds/Volcano");
    EXPECT_EQ(localization->MissingKeys().count("Worlds/Volcano"), 1u);
    // A token without a value stays in the text as written, so the gap is visible on screen.
    EXPECT_EQ(localization->Translate("WinScreen/Title"), "第{LEVEL}关 完成!"); // no LEVEL yet
    std::size_t reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text.find("Worlds/Volcano") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1u); // once per key
    EXPECT_TRUE(Logged(log, "zh-CN.json"));
    EXPECT_TRUE(Logged(log, "{LEVEL}"));

    // A key only the fallback has shows the fallback's text.
    Engine::PhraseTable partial;
    partial.SetLanguage("fr");
    partial.Set("RetryScreen/Title", "Échec");
    localization->AddTable(partial);
    ASSERT_TRUE(localization->SetLanguage("fr"));
    EXPECT_EQ(localization->Translate("RetryScreen/Title"), "Échec");
    // The French table lacks this key, so the text comes from the Chinese table, not the English
    // one.
    EXPECT_EQ(localization->Translate("RetryScreen/Retry"), "重新开始");
    // A language without a table is refused and the current one stays in force.
    EXPECT_FALSE(localization->SetLanguage("xx"));
    EXPECT_EQ(localization->Language(), "fr");
}

TEST(LocalizationBeforeTablesTest, ALookupBeforeTheTablesLoadRecordsNothing)
{
    // A label refreshing on wake, before the phrase tables are read.
    TestSupport::LogCapture log;
    Engine::Localization localization;
    EXPECT_EQ(localization.Translate("RetryScreen/Retry"), "RetryScreen/Retry");
    EXPECT_TRUE(localization.MissingKeys().empty());
    // The streamed message is evaluated only when the check fails, that is when a line exists, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    std::vector<std::string> errors;
    ASSERT_EQ(localization.LoadFolder(VL_SOURCE_DIR "/assets/Localization", errors), 2);
    EXPECT_EQ(localization.Translate("RetryScreen/Retry"), "重新开始");
    // The early lookup must leave no trace: had it been recorded, the key would still be listed
    // here after loading.
    EXPECT_TRUE(localization.MissingKeys().empty());
}

TEST_F(LocalizationTest, AKeyAddedLaterIsNoLongerMissing)
{
    EXPECT_EQ(localization->Translate("Worlds/Volcano"), "Worlds/Volcano");
    EXPECT_EQ(localization->MissingKeys().count("Worlds/Volcano"), 1u);
    // Edits a copy of the table; the change takes effect when AddTable puts it in place of the
    // loaded one, which also clears the key from the missing record.
    Engine::PhraseTable chinese = *localization->Table("zh-CN");
    chinese.Set("Worlds/Volcano", "火山");
    localization->AddTable(chinese);
    EXPECT_EQ(localization->MissingKeys().count("Worlds/Volcano"), 0u);
    EXPECT_EQ(localization->Translate("Worlds/Volcano"), "火山");
}

TEST_F(LocalizationTest, TablesAgreeAndTheFontCoversTheChineseOne)
{
    const Engine::PhraseTable* chinese = localization->Table("zh-CN");
    const Engine::PhraseTable* english = localization->Table("en");
    ASSERT_TRUE(chinese && english);
    for (const auto& [key, text] : chinese->Phrases())
        EXPECT_TRUE(english->Find(key)) << key << " has no English phrase";
    for (const auto& [key, text] : english->Phrases())
        EXPECT_TRUE(chinese->Find(key)) << key << " has no Chinese phrase";
    // The two loops above would pass if both tables lacked the same key, so these keys are asked
    // for by name.
    for (const char* key :
         {"WorldWinScreen/Title", "RetryScreen/Title", "RetryScreen/Retry", "RetryScreen/No",
          "ReviveScreen/Title", "Upgrade/Power", "WinScreen/Triple", "WinScreen/Double"})
        EXPECT_TRUE(chinese->Find(key)) << key;
    const Engine::FontPtr& font = Engine::Font::Default();
    // Skipping leaves the test at once, so the font check has to come after the table checks,
    // which need no font.
    if (!font)
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    for (const auto& [key, text] : chinese->Phrases())
        for (char32_t c : Engine::DecodeUtf8(text))
            EXPECT_TRUE(c == ' ' || font->HasGlyph(c))
                << key << ": U+" << std::hex << static_cast<std::uint32_t>(c);
}

TEST_F(LocalizationTest, BoundLabelsFollowTokensAndLanguage)
{
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("LevelLabel");
    auto* label = object.AddComponent<Engine::Text>();
    auto* bound = object.AddComponent<Engine::LocalizedText>();
    // The component writes into the Text on the same object, which is why the label is read below
    // without any refresh call.
    bound->SetLocalization(localization);
    localization->SetGlobalToken("CURRENT_LEVEL", 4);
    bound->SetKey("MainScreen/Level");
    EXPECT_EQ(label->GetText(), "第4关");
    localization->SetGlobalToken("CURRENT_LEVEL", 5);
    EXPECT_EQ(label->GetText(), "第5关");
    localization->SetLanguage("en");
    EXPECT_EQ(label->GetText(), "Level 5");
    // A disabled label stops listening.
    bound->SetEnabled(false);
    localization->SetGlobalToken("CURRENT_LEVEL", 6);
    EXPECT_EQ(label->GetText(), "Level 5");
    bound->SetEnabled(true);
    // Enabling the label again catches up with the token set while it was off: the text goes from
    // 5 straight to 6.
    EXPECT_EQ(label->GetText(), "Level 6");
}

TEST(PhraseTableTest, BrokenFilesSayWhatIsWrong)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    // The cases get further one by one: no JSON, no language, no phrases, and last a phrase whose
    // value is a number instead of text.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"phrases": {}})", "\"language\""},
        {R"({"language": "zh-CN"})", "\"phrases\""},
        {R"({"language": "zh-CN", "phrases": {"A": 3}})", "phrase \"A\""},
    };
    for (const Case& c : cases)
    {
        Engine::PhraseTable table;
        std::string error;
        EXPECT_FALSE(table.LoadText(c.json, "test.json", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    }
}

} // namespace
