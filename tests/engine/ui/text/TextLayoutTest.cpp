#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Fixed metrics: CJK characters one em wide, everything else half; every
// glyph fills its advance from the baseline to 0.8 em.
class MonospaceGlyphs final : public Engine::IGlyphSource
{
public:
    Engine::GlyphMetrics Measure(char32_t c, int px) override
    {
        Engine::GlyphMetrics m;
        m.found = true;
        m.advance = Engine::TextLayout::IsCjk(c) ? static_cast<float>(px) : px * 0.5f;
        if (c != ' ')
        {
            m.size = {m.advance, px * 0.8f};
            m.bearing = {0.0f, px * 0.8f};
        }
        return m;
    }
    Engine::LineMetrics Line(int px) override { return {px * 0.8f, -px * 0.2f, static_cast<float>(px)}; }
};

std::vector<std::u32string> LinesOf(const Engine::TextLayout& layout)
{
    std::vector<std::u32string> lines;
    for (const auto& line : layout.Lines())
    {
        std::u32string text;
        for (std::size_t i = line.first; i < line.end; ++i)
            text.push_back(layout.Characters()[i].codepoint);
        lines.push_back(text);
    }
    return lines;
}

struct BreakCase
{
    const char* text;
    float width; // in ems of 10 units
    std::vector<std::u32string> lines;
};

TEST(TextLayoutTest, LineBreakingForChinese)
{
    MonospaceGlyphs glyphs;
    Engine::TextLayoutSettings settings;
    settings.fontSize = 10.0f;
    const BreakCase cases[] = {
        {"站上遥控器,引爆炸弹!", 40, {U"站上遥控", U"器,引爆", U"炸弹!"}}, // "," and "!" stay with the text
        {"站上遥控，引爆", 40, {U"站上遥", U"控，引爆"}}, // a full-width "，" never starts a line
        {"按住拖动来移动", 35, {U"按住拖", U"动来移", U"动"}},
        {"挑战失败", 100, {U"挑战失败"}},
        {"hello world again", 50, {U"hello ", U"world ", U"again"}},
        {"supercalifragilistic", 40, {U"supercal", U"ifragili", U"stic"}}, // too long: cut anywhere
        {"力量 Lv.12", 30, {U"力量 ", U"Lv.12"}},
        {"第一行\n第二行", 100, {U"第一行", U"第二行"}},
        {"「开始」游戏", 30, {U"「开", U"始」游", U"戏"}}, // no break after "「" nor before "」"
        // A word cut for want of room takes its last letter down with the mark.
        {"Hello，世界", 25, {U"Hell", U"o，世", U"界"}},
        {"Hi”。世界", 15, {U"H", U"i”。", U"世", U"界"}},
        // Nothing but closing marks: cut anywhere, as a long word is.
        {"，，，", 20, {U"，，", U"，"}},
    };
    for (const BreakCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto layout = Engine::TextLayout::Build(c.text, {{0, 0}, {c.width, 100}}, settings, glyphs);
        EXPECT_EQ(LinesOf(layout), c.lines);
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRect)
{
    MonospaceGlyphs glyphs;
    Engine::TextLayoutSettings settings;
    settings.fontSize = 10.0f;
    const Engine::UiRect rect{{-50, -20}, {100, 40}};
    struct Case
    {
        Engine::ETextAnchor anchor;
        float firstPenX;
        float baseline;
    };
    // "关卡" is 20 wide, one line 10 high (ascender 8, descender 2).
    const Case cases[] = {
        {Engine::ETextAnchor::UpperLeft, -50, 12},
        {Engine::ETextAnchor::MiddleCenter, -10, -3},
        {Engine::ETextAnchor::LowerRight, 30, -18},
    };
    for (const Case& c : cases)
    {
        settings.alignment = c.anchor;
        const auto layout = Engine::TextLayout::Build("关卡", rect, settings, glyphs);
        ASSERT_EQ(layout.Characters().size(), 2u);
        EXPECT_FLOAT_EQ(layout.Characters()[0].pen.x, c.firstPenX);
        EXPECT_FLOAT_EQ(layout.Characters()[1].pen.x, c.firstPenX + 10);
        EXPECT_FLOAT_EQ(layout.Characters()[0].pen.y, c.baseline);
    }
    // Trailing spaces do not push a right-aligned line.
    settings.alignment = Engine::ETextAnchor::UpperRight;
    const auto spaced = Engine::TextLayout::Build("ab  ", rect, settings, glyphs);
    EXPECT_FLOAT_EQ(spaced.Lines()[0].width, 10);
    EXPECT_FLOAT_EQ(spaced.Characters()[0].pen.x, 40);
    // Nor before a Windows line end: the carriage return has no width.
    const auto crlf = Engine::TextLayout::Build("ab  \r\ncd", rect, settings, glyphs);
    ASSERT_EQ(crlf.Lines().size(), 2u);
    EXPECT_FLOAT_EQ(crlf.Lines()[0].width, 10);
    EXPECT_FLOAT_EQ(crlf.Characters()[0].pen.x, 40);
    settings.alignment = Engine::ETextAnchor::UpperCenter;
    const auto centred = Engine::TextLayout::Build("ab \r\ncd", rect, settings, glyphs);
    EXPECT_FLOAT_EQ(centred.Characters()[0].pen.x, centred.Characters()[5].pen.x);
}

TEST(TextLayoutTest, NonFiniteSettingsStillLayOutFinitely)
{
    // A size tweened from 0/0, a rect of a stretched parent of no size.
    MonospaceGlyphs glyphs;
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        float fontSize;
        float pixelsPerUnit;
        float lineSpacing;
        Engine::UiRect rect;
    };
    const Case cases[] = {
        {"font size", nan, 1.0f, 1.0f, {{0, 0}, {100, 100}}},
        {"huge font size", 1e30f, 1.0f, 1.0f, {{0, 0}, {100, 100}}},
        {"pixels per unit", 10.0f, nan, 1.0f, {{0, 0}, {100, 100}}},
        {"line spacing", 10.0f, 1.0f, INFINITY, {{0, 0}, {100, 100}}},
        {"rect", 10.0f, 1.0f, 1.0f, {{nan, nan}, {nan, nan}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::TextLayoutSettings settings;
        settings.fontSize = c.fontSize;
        settings.pixelsPerUnit = c.pixelsPerUnit;
        settings.lineSpacing = c.lineSpacing;
        const auto layout = Engine::TextLayout::Build("第一行 line\n第二行", c.rect, settings, glyphs);
        EXPECT_GE(layout.PixelSize(), 1);
        EXPECT_LE(layout.PixelSize(), 4096);
        for (const auto& character : layout.Characters())
            EXPECT_TRUE(std::isfinite(character.pen.x) && std::isfinite(character.pen.y));
        EXPECT_TRUE(std::isfinite(layout.PreferredSize().x) && std::isfinite(layout.PreferredSize().y));
    }
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font = Engine::Font::Default();
        if (!font)
            GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    Engine::FontPtr font;
};

TEST_F(FontTest, TheDefaultFontIsSimplifiedChineseAndCoversTheGameTexts)
{
    EXPECT_EQ(font->FaceIndex(), 2);
    EXPECT_NE(font->Name().find("SC"), std::string::npos) << font->Name();
    for (char32_t c :
         Engine::DecodeUtf8("正在加载中......(42%)无声击杀连续击杀躲避子弹炸弹击杀增加护体增加速度增加攻速"
                            "点击继续钻石不足!获得新皮肤!+50x第关完成挑战失败重新开始不用了是否复活?力量Lv."
                            "城市沙漠雪原丛林港口生涯领取皮肤购买狂热"))
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<std::uint32_t>(c);
}

TEST_F(FontTest, LoadingLabelLaysOutEveryGlyphIntoTheAtlas)
{
    const std::string text = "正在加载中......(42%)";
    Engine::TextLayoutSettings settings;
    settings.fontSize = 40.0f;
    const auto layout = Engine::TextLayout::Build(text, {{0, 0}, {1000, 100}}, settings, *font);
    const auto& chars = layout.Characters();
    ASSERT_EQ(chars.size(), 16u);
    EXPECT_EQ(layout.Lines().size(), 1u);
    EXPECT_EQ(layout.VisibleCount(), 16u);
    // Left to right, no overlap of pens, CJK a full em.
    for (std::size_t i = 1; i < chars.size(); ++i)
        EXPECT_GT(chars[i].pen.x, chars[i - 1].pen.x);
    EXPECT_NEAR(chars[0].advance, 40.0f, 0.5f);
    EXPECT_LT(chars[5].advance, 30.0f); // "." is narrow
    // The dots sit on the baseline, the ideographs rise well above it.
    EXPECT_LT(chars[5].quad.YMax(), chars[5].pen.y + 10.0f);
    EXPECT_GT(chars[0].quad.YMax(), chars[0].pen.y + 25.0f);

    // Every glyph is in the atlas with ink where its place says.
    const Engine::UiTexture& atlas = font->Atlas().Texture();
    for (const auto& c : chars)
    {
        const Engine::GlyphPlace& place = font->Place(c.codepoint, layout.PixelSize());
        ASSERT_GT(place.atlasRect.Width(), 0.0f);
        int ink = 0;
        for (int y = static_cast<int>(place.atlasRect.YMin()); y < static_cast<int>(place.atlasRect.YMax());
             ++y)
            for (int x = static_cast<int>(place.atlasRect.XMin());
                 x < static_cast<int>(place.atlasRect.XMax()); ++x)
                ink += atlas.AlphaAt(x, y) > 128 ? 1 : 0;
        EXPECT_GT(ink, 0) << static_cast<std::uint32_t>(c.codepoint);
        EXPECT_EQ(place.metrics.size, c.quad.size);
    }
}

TEST_F(FontTest, AtlasGrowsAndStartsOverWhenFull)
{
    // A small atlas so a few big glyphs fill it.
    Engine::GlyphAtlas atlas("test", 64, 128);
    std::vector<std::uint8_t> ink(40 * 40, 255);
    Engine::UiRect place;
    int added = 0;
    while (atlas.Add(40, 40, ink.data(), 40, place))
        ++added;
    EXPECT_EQ(added, 1);
    atlas.Grow();
    EXPECT_EQ(atlas.Texture().Width(), 128);
    EXPECT_EQ(atlas.Generation(), 1u);
    added = 0;
    while (atlas.Add(40, 40, ink.data(), 40, place))
        ++added;
    EXPECT_EQ(added, 9);
    EXPECT_EQ(atlas.Texture().AlphaAt(static_cast<int>(place.XMin()), static_cast<int>(place.YMin())), 255);
    atlas.Grow(); // at the maximum: cleared, same size
    EXPECT_EQ(atlas.Texture().Width(), 128);
    EXPECT_EQ(atlas.Generation(), 2u);
    EXPECT_EQ(atlas.Texture().AlphaAt(static_cast<int>(place.XMin()), static_cast<int>(place.YMin())), 0);
}

} // namespace
