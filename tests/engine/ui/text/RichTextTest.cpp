/*
 * Checks how tagged text becomes a list of styled characters, how HTML colours are parsed, and how
 * UTF-8 is decoded and encoded. Plain() drops the styles, so a test can first compare which
 * characters survive the tags and then look at bold, italic and colour by index.
 */
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

std::u32string Plain(const std::vector<Engine::RichCharacter>& chars)
{
    std::u32string out;
    for (const auto& c : chars)
        out.push_back(c.codepoint);
    return out;
}

TEST(RichTextTest, ColourTagColoursOnlyItsRun)
{
    // The career card's "current/max" count.
    const auto chars = Engine::ParseRichText("<color=#fffd6e>3</color>/10");
    ASSERT_EQ(Plain(chars), U"3/10");
    // The colour is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(chars[0].color.has_value());
    EXPECT_NEAR(chars[0].color->r, 1.0f, 1e-6f);
    // Each pair of hex digits is one channel over 255: fd is 253 and 6e is 110. With no fourth
    // pair, alpha is 1.
    EXPECT_NEAR(chars[0].color->g, 253.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(chars[0].color->b, 110.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(chars[0].color->a, 1.0f);
    for (std::size_t i = 1; i < chars.size(); ++i)
        EXPECT_FALSE(chars[i].color.has_value());
}

TEST(RichTextTest, NestingStylesAndMalformedTags)
{
    struct Case
    {
        const char* input;
        const char32_t* plain;
    };
    const Case cases[] = {
        {"<b>粗<i>斜</i></b>体", U"粗斜体"},
        {"a < b", U"a < b"},                                 // a lone "<"
        {"<color=#zzz>x</color>", U"<color=#zzz>x</color>"}, // bad colour stays text, and so does its closer
        {"</b>x", U"</b>x"},                                 // closes nothing
        {"<size=40>x", U"<size=40>x"},                       // unsupported tag shown as typed
        {"<color=red>开", U"开"},                            // left open: runs to the end
        {"<color=\"#ff000080\">q</color>", U"q"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Plain(Engine::ParseRichText(c.input)), c.plain);
    }
    // Indices count the characters left once the tags are gone: 0 is bold, 1 is bold and italic, 2
    // is plain again.
    const auto styled = Engine::ParseRichText("<b>粗<i>斜</i></b>体");
    EXPECT_TRUE(styled[0].bold && !styled[0].italic);
    EXPECT_TRUE(styled[1].bold && styled[1].italic);
    EXPECT_FALSE(styled[2].bold || styled[2].italic);
    const auto halfRed = Engine::ParseRichText("<color=\"#ff000080\">q</color>");
    EXPECT_NEAR(halfRed[0].color->a, 128.0f / 255.0f, 1e-6f);
    // With rich text off, tags are plain characters.
    EXPECT_EQ(Plain(Engine::ParseRichText("<b>x</b>", false)), U"<b>x</b>");
}

TEST(RichTextTest, HtmlColoursInEveryLength)
{
    glm::vec4 c;
    ASSERT_TRUE(Engine::ParseHtmlColor("#f80", c));
    // A short form doubles each digit, so 8 becomes 88, which is 136. A fourth digit is the alpha.
    EXPECT_NEAR(c.g, 136.0f / 255.0f, 1e-6f);
    ASSERT_TRUE(Engine::ParseHtmlColor("#f808", c));
    EXPECT_NEAR(c.a, 136.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(Engine::ParseHtmlColor("#12345", c));
    EXPECT_FALSE(Engine::ParseHtmlColor("chartreuse-ish", c));
}

TEST(RichTextTest, Utf8DecodingReplacesMalformedBytes)
{
    EXPECT_EQ(Engine::DecodeUtf8("加载"), U"加载");
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    EXPECT_EQ(Engine::DecodeUtf8("a\xff"
                                 "b"),
              U"a\uFFFDb");
    // The first two bytes of a three-byte character; each turns into a replacement of its own.
    EXPECT_EQ(Engine::DecodeUtf8("\xe5\x8a"), U"\uFFFD\uFFFD"); // cut short
    EXPECT_EQ(Engine::DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD"); // overlong "/"
    EXPECT_EQ(Engine::EncodeUtf8(U"钻石不足!"), "钻石不足!");
}

} // namespace
