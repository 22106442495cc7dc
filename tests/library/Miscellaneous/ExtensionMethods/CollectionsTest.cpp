/*
 * Checks list helpers that pick by index, at random or by predicate, including what they give back
 * when there is nothing to pick. Random picks are drawn many times and judged by the set of
 * results, since single draws cannot be predicted.
 */
#include "library/Miscellaneous/ExtensionMethods/Collections.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

namespace Collections = LibraryOrlix::Miscellaneous::ExtensionMethods::Collections;

const std::vector<std::string> cThree = {"a", "b", "c"};

TEST(CollectionsTest, LoopedAndClampedIndexes)
{
    struct Case
    {
        int index;
        std::string looped;
        std::string clamped;
    };
    // Looping past the end uses the remainder: 7 % 3 is 1, so b. The negative indexes -1, -4 and
    // -5 all expect the last element rather than a remainder, which for -5 would be b. Clamping
    // gives a below the range and c above it.
    const std::vector<Case> cases = {
        {0, "a", "a"}, {2, "c", "c"},  {3, "a", "c"},  {7, "b", "c"},
        {9, "a", "c"}, {-1, "c", "a"}, {-4, "c", "a"}, {-5, "c", "a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Collections::GetLooped(cThree, c.index), c.looped) << c.index;
        EXPECT_EQ(Collections::GetClamped(cThree, c.index), c.clamped) << c.index;
    }
}

// The mended fault: an empty list used to divide by zero or read out of
// range; now it is a reported misuse with an empty result.
TEST(CollectionsTest, PicksFromAnEmptyListFailCleanly)
{
    TestSupport::FailureRecorder failures;
    const std::vector<int> empty;
    EXPECT_EQ(Collections::GetRandom(empty), 0);
    EXPECT_EQ(Collections::GetRandom(empty, 42u), 0);
    EXPECT_EQ(Collections::GetLooped(empty, 3), 0);
    EXPECT_EQ(Collections::GetLooped(empty, -1), 0);
    EXPECT_EQ(Collections::GetClamped(empty, 0), 0);
    EXPECT_TRUE(Collections::GetRandoms(empty).empty());
    // Five reports for six calls: each single pick reports, while GetRandoms just returns an empty
    // list.
    EXPECT_EQ(failures.messages.size(), 5u);
    EXPECT_TRUE(failures.Saw("GetLooped: the list is empty"));
}

TEST(CollectionsTest, RandomPicksStayInTheListAndSeedsRepeat)
{
    const std::vector<int> values = {10, 20, 30, 40, 50, 60, 70};
    std::set<int> seen;
    // With seven values, 400 even draws make it practically impossible to miss one, so the exact
    // set can be compared.
    for (int i = 0; i < 400; ++i)
        seen.insert(Collections::GetRandom(values));
    EXPECT_EQ(seen, std::set<int>(values.begin(), values.end())) << "every element can come up";
    for (std::uint64_t seed : {1u, 7u, 123456u})
        EXPECT_EQ(Collections::GetRandom(values, seed), Collections::GetRandom(values, seed)) << seed;
}

TEST(CollectionsTest, GetRandomsGivesTwoDistinctElements)
{
    const std::vector<int> values = {1, 2, 3, 4, 5};
    std::set<std::pair<int, int>> orders;
    for (int i = 0; i < 200; ++i)
    {
        const std::vector<int> two = Collections::GetRandoms(values);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        orders.insert({two[0], two[1]});
    }
    // Five values form only 10 unordered pairs but 20 ordered ones, so more than 10 shows that the
    // order varies too.
    EXPECT_GT(orders.size(), 10u) << "pairs and their order vary";
    EXPECT_EQ(Collections::GetRandoms(std::vector<int>{9}), std::vector<int>{9});
}

TEST(CollectionsTest, IndexOfFindsTheFirstMatchOrMinusOne)
{
    const std::vector<int> values = {4, 8, 15, 16, 23, 42};
    EXPECT_EQ(Collections::IndexOf(values, [](int v) { return v > 10; }), 2);
    EXPECT_EQ(Collections::IndexOf(values, [](int v) { return v > 100; }), -1);
    EXPECT_EQ(Collections::IndexOf(std::vector<int>{}, [](int) { return true; }), -1);
}

} // namespace
