/*
 * Checks a JSON array helper whose two directions use different shapes: writing wraps the list in
 * an object under the key array, while reading expects the bare list. Text written by one is
 * therefore not accepted by the other. Unsuitable input raises the helper's own error type.
 */
#include "library/Miscellaneous/ExtensionMethods/JsonHelper.h"

#include <gtest/gtest.h>

namespace
{

namespace JsonHelper = LibraryOrlix::Miscellaneous::ExtensionMethods::JsonHelper;

struct Entry
{
    std::string name;
    std::int32_t level = 0;
    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "name", name);
        Engine::Field(v, "level", level);
    }
    bool operator==(const Entry&) const = default;
};

TEST(JsonHelperTest, WritesTheWrapperObjectAndReadsABareArrayBack)
{
    const std::string text = JsonHelper::arrayToJson(std::vector<Entry>{{"Ann", 3}, {"Bo", 7}});
    // The members come out as level, then name, although Reflect visits name first; the comparison
    // is on exact text, so that order matters.
    EXPECT_EQ(text, R"({"array":[{"level":3,"name":"Ann"},{"level":7,"name":"Bo"}]})");

    EXPECT_EQ(JsonHelper::getJsonArray<Entry>(R"([{"name": "Ann", "level": 3}, {"name": "Bo"}])"),
              (std::vector<Entry>{{"Ann", 3}, {"Bo", 0}}))
        << "absent members keep their defaults";
    EXPECT_EQ(JsonHelper::getJsonArray<float>("[1.5, -2]"), (std::vector<float>{1.5f, -2.0f}));
    EXPECT_TRUE(JsonHelper::getJsonArray<std::int32_t>("[]").empty());
    EXPECT_EQ(JsonHelper::arrayToJson(std::vector<std::string>{}), R"({"array":[]})");
}

TEST(JsonHelperTest, RefusesTextThatIsNotAnArrayOfTheElements)
{
    // Every text is read as a list of Entry, so a number or string in place of a record is already
    // enough for refusal. An unknown member such as rank is refused too, whereas an absent one
    // keeps its default.
    const char* const cBad[] = {
        "",                                // nothing
        "[1, 2",                           // truncated
        R"({"array": [1]})",               // an object, not a bare array
        R"(["one", "two"])",               // wrong element type
        R"([{"name": "Ann", "rank": 1}])", // member the record does not have
        R"([1], "extra": [2])",            // closes the array and adds a member
        "[1]} {",                          // trailing text after the wrapper
    };
    for (const char* text : cBad)
        EXPECT_THROW(JsonHelper::getJsonArray<Entry>(text), JsonHelper::JsonHelperError) << text;
}

} // namespace
