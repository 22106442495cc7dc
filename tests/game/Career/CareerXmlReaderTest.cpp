/*
 * Checks the two catalogue readers on the shipped assets, on handwritten XML that shows which
 * parts of the layout are free, and on a table of broken texts. A reader takes the whole text,
 * fills a vector and returns whether it succeeded, with the reason in an error string. The broken
 * rows are mostly assembled from cD and Goal, and one parameterised test runs them all against the
 * reader each row selects.
 */
#include "game/Career/CareerXmlReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using DefaultNamespace::CareerData;
using DefaultNamespace::CareerLevelData;
using DefaultNamespace::CareerXmlReader;
using DefaultNamespace::GameItem;

constexpr const char* cDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A missing asset gives an empty string, which the reader refuses as not well-formed at byte 0, so
// the caller's assertion still fails with a message.
std::string ReadAsset(const std::string& name)
{
    std::ifstream in(std::string(VL_SOURCE_DIR) + "/assets/Career/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With the default levels the goal is valid apart from its id, so a broken row differs from a good
// one in a single place. Both arguments are pasted in unescaped, which lets a row pass an empty
// id, a word or its own level markup.
std::string Goal(const std::string& id, const std::string& levels = "<L><C>10</C><G>5</G></L>")
{
    return "<Career><ID>" + id + "</ID><LevelInfo>" + levels + "</LevelInfo></Career>";
}

// The shipped catalogues keep the rules the game relies on: goals 1..8 in
// counter order with rising thresholds, characters 0..N-1 with the first
// one free.
TEST(CareerXmlReaderTest, ShippedCataloguesHoldEightGoalsAndNumberedCharacters)
{
    std::vector<CareerData> goals;
    std::string error;
    ASSERT_TRUE(CareerXmlReader::ReadCareer(ReadAsset("CareerData.xml"), goals, error)) << error;
    ASSERT_EQ(goals.size(), 8u);
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(goals[i].ID, static_cast<int>(i) + 1);
        EXPECT_FALSE(goals[i].Name.empty());
        EXPECT_FALSE(goals[i].Desc.empty());
        ASSERT_GE(goals[i].LevelInfo.size(), 3u);
        for (std::size_t k = 0; k < goals[i].LevelInfo.size(); ++k)
        {
            // The level number is not stored in the XML; the reader counts positions from 1.
            const CareerLevelData& level = goals[i].LevelInfo[k];
            EXPECT_EQ(level.Level, static_cast<int>(k) + 1);
            EXPECT_GT(level.Gift, 0);
            if (k > 0)
            {
                // Thresholds must rise strictly, or two levels would be reached by the same count.
                // Gifts may stay equal from one level to the next.
                EXPECT_GT(level.Count, goals[i].LevelInfo[k - 1].Count);
                EXPECT_GE(level.Gift, goals[i].LevelInfo[k - 1].Gift);
            }
            else
                EXPECT_GT(level.Count, 0);
        }
    }

    std::vector<GameItem> characters;
    ASSERT_TRUE(CareerXmlReader::ReadCharacters(ReadAsset("CharactersData.xml"), characters, error)) << error;
    ASSERT_GE(characters.size(), 2u);
    for (std::size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(characters[i].ID, static_cast<int>(i));
    EXPECT_EQ(characters.front().Cost, 0);
    // Together with the free first character, a strict rise means that each later one costs more
    // than zero.
    for (std::size_t i = 1; i < characters.size(); ++i)
        EXPECT_GT(characters[i].Cost, characters[i - 1].Cost);
}

TEST(CareerXmlReaderTest, ReadsGoalsByChildNameAndLevelsByPosition)
{
    // The first goal puts Name before ID, pads the ID with spaces, signs a count and adds an
    // unknown Extra and a third child in a level; none of this may upset the reader. The second
    // goal has another element name and leaves out Name and Desc.
    const std::string xml =
        std::string(cDeclaration) +
        "<Anything>\n"
        "  <!-- goals may be named freely -->\n"
        "  <Goal>\n"
        "    <Extra>ignored</Extra>\n"
        "    <Name><b>Quiet</b> &amp; <i a=\"1\"/>calm</Name>\n"
        "    <ID>  1 </ID>\n"
        "    <Desc><![CDATA[a < b]]></Desc>\n"
        "    <LevelInfo>\n"
        "      <First><X>+10</X><Y>5</Y><Z>ignored</Z></First>\n"
        "      <!-- between levels -->\n"
        "      <Second><Gift>20</Gift><Count>7</Count></Second>\n"
        "    </LevelInfo>\n"
        "  </Goal>\n"
        "  <Other><ID>2</ID><LevelInfo><L><C><b>-3</b></C><G>0</G></L></LevelInfo></Other>\n"
        "</Anything>\n";
    std::vector<CareerData> goals;
    std::string error;
    ASSERT_TRUE(CareerXmlReader::ReadCareer(xml, goals, error)) << error;
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0].ID, 1);
    // Inner markup: tags and character references stay as written.
    EXPECT_EQ(goals[0].Name, "<b>Quiet</b> &amp; <i a=\"1\"/>calm");
    // The CDATA wrapper is kept as well, so the description is raw markup and not the plain text
    // "a < b".
    EXPECT_EQ(goals[0].Desc, "<![CDATA[a < b]]>");
    // Position decides, not element names: the second level's first child is
    // its Count even though it is called Gift.
    EXPECT_EQ(goals[0].LevelInfo, (std::vector<CareerLevelData>{{1, 10, 5}, {2, 20, 7}}));
    // Inner text reaches through nested elements.
    EXPECT_EQ(goals[1].LevelInfo, (std::vector<CareerLevelData>{{1, -3, 0}}));
    // A missing Name is accepted and stays empty, unlike a missing ID or missing levels, which the
    // error cases below refuse.
    EXPECT_TRUE(goals[1].Name.empty());
}

TEST(CareerXmlReaderTest, ReadsCharactersFromTheirIdAndFirstChild)
{
    // The second role has a padded id and a comment ahead of its price: the comment does not count
    // as the first child, and Other is ignored. Ids 0 and 4 also show that the reader accepts
    // gaps; only the shipped catalogue is held to consecutive numbers.
    const std::string xml = std::string(cDeclaration) +
                            "<Roles><Role id=\"0\"><Price>0</Price></Role>"
                            "<Role id=\" 4 \"><!-- cost --><Price>250</Price><Other>9</Other></Role></Roles>";
    std::vector<GameItem> characters;
    std::string error;
    ASSERT_TRUE(CareerXmlReader::ReadCharacters(xml, characters, error)) << error;
    EXPECT_EQ(characters, (std::vector<GameItem>{{0, 0}, {4, 250}}));
}

// The field what becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores. The message need only occur somewhere in the reported error.
struct BrokenCase
{
    const char* what;
    bool career; // which reader
    std::string xml;
    const char* message;
};

class CareerXmlReaderErrorTest : public testing::TestWithParam<BrokenCase>
{
};

TEST_P(CareerXmlReaderErrorTest, RefusesWithAMessageAndLeavesNothing)
{
    const BrokenCase& broken = GetParam();
    std::string error;
    bool read = false;
    std::size_t left = 0;
    if (broken.career)
    {
        // Starts with one element so that an empty vector afterwards proves the reader cleared it,
        // not merely that it added nothing.
        std::vector<CareerData> goals{CareerData{}};
        read = CareerXmlReader::ReadCareer(broken.xml, goals, error);
        left = goals.size();
    }
    else
    {
        std::vector<GameItem> characters{GameItem{}};
        read = CareerXmlReader::ReadCharacters(broken.xml, characters, error);
        left = characters.size();
    }
    EXPECT_FALSE(read);
    // Matters where the failure comes late: in GoalOutOfOrder the first goal is good, yet it must
    // not remain as half a catalogue.
    EXPECT_EQ(left, 0u);
    EXPECT_NE(error.find(broken.message), std::string::npos) << error;
}

// A std::string, because the rows join it to literals with +, which two character pointers do not
// support.
const std::string cD = cDeclaration;

// Messages count goals, characters and levels from 1: CountNotANumber spoils the second level of
// the only goal and expects "goal 1: level 2". GoalIdOverflow is one above the largest 32-bit int.
// An empty ID element fails as a number, while an absent one leaves 0 and fails the order check
// instead. In GoalOutOfOrder the ids 1 and 3 fail at the second goal, where 2 is due. Repeated
// character ids are refused although gaps are not.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, CareerXmlReaderErrorTest,
    testing::Values(
        BrokenCase{"GoalIdNotANumber", true, cD + "<R>" + Goal("one") + "</R>",
                   "goal 1: ID \"one\" is not a number"},
        BrokenCase{"GoalIdEmpty", true, cD + "<R>" + Goal("") + "</R>", "goal 1: ID \"\" is not a number"},
        BrokenCase{"GoalIdFraction", true, cD + "<R>" + Goal("1.0") + "</R>", "ID \"1.0\" is not a number"},
        BrokenCase{"GoalIdOverflow", true, cD + "<R>" + Goal("2147483648") + "</R>", "is not a number"},
        BrokenCase{"GoalIdTwoSigns", true, cD + "<R>" + Goal("+-1") + "</R>", "is not a number"},
        BrokenCase{"CountNotANumber", true,
                   cD + "<R>" + Goal("1", "<L><C>10</C><G>5</G></L><L><C>x</C><G>5</G></L>") + "</R>",
                   "goal 1: level 2: Count \"x\" is not a number"},
        BrokenCase{"GiftNotANumber", true, cD + "<R>" + Goal("1", "<L><C>10</C><G>ten</G></L>") + "</R>",
                   "goal 1: level 1: Gift \"ten\" is not a number"},
        BrokenCase{"LevelWithoutGift", true, cD + "<R>" + Goal("1", "<L><C>10</C></L>") + "</R>",
                   "level 1: needs a Count and a Gift"},
        BrokenCase{"GoalOutOfOrder", true, cD + "<R>" + Goal("1") + Goal("3") + "</R>",
                   "goal 2: has ID 3; goals must carry the ids 1, 2, 3"},
        BrokenCase{"GoalWithoutId", true,
                   cD + "<R><Career><LevelInfo><L><C>1</C><G>1</G></L></LevelInfo></Career></R>",
                   "goal 1: has ID 0"},
        BrokenCase{"GoalWithoutLevels", true, cD + "<R>" + Goal("1", "") + "</R>", "goal 1: has no levels"},
        BrokenCase{"NoDeclaration", true, "<R>" + Goal("1") + "</R>", "needs an XML declaration followed by"},
        BrokenCase{"CommentInPlaceOfTheRoot", true, cD + "<!-- goals -->\n<R>" + Goal("1") + "</R>",
                   "must be the root element"},
        BrokenCase{"NotWellFormed", true, cD + "<R><Career><ID>1</ID></R>", "not well-formed XML at byte"},
        BrokenCase{"EmptyText", true, "", "not well-formed XML at byte 0"},
        BrokenCase{"CharacterIdNotANumber", false, cD + "<R><C id=\"a\"><P>1</P></C></R>",
                   "character 1: id \"a\" is not a number"},
        BrokenCase{"CharacterWithoutId", false, cD + "<R><C><P>1</P></C></R>", "character 1: has no \"id\""},
        BrokenCase{"CostNotANumber", false, cD + "<R><C id=\"0\"><P>1</P></C><C id=\"1\"><P>lots</P></C></R>",
                   "character 2: cost \"lots\" is not a number"},
        BrokenCase{"CharacterWithoutCost", false, cD + "<R><C id=\"0\"/></R>", "character 1: has no cost"},
        BrokenCase{"CharacterTwice", false, cD + "<R><C id=\"0\"><P>1</P></C><C id=\"0\"><P>2</P></C></R>",
                   "character 2: id 0 is listed twice"},
        BrokenCase{"NoCharacters", false, cD + "<R><!-- none yet --></R>", "lists no characters"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.what); });

} // namespace
