/*
 * Checks small vector and string helpers: dropping the height of a point, drawing a random number
 * from a range, and cutting a string at the last occurrence of a character.
 */
#include "library/Miscellaneous/ExtensionMethods/Strings.h"
#include "library/Miscellaneous/ExtensionMethods/Vectors.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

namespace Vectors = LibraryOrlix::Miscellaneous::ExtensionMethods::Vectors;
namespace Strings = LibraryOrlix::Miscellaneous::ExtensionMethods::Strings;

TEST(VectorsTest, ToVector2ProjectsOntoTheGround)
{
    EXPECT_EQ(Vectors::ToVector2({1, 2, 3}), glm::vec2(1, 3));
}

TEST(VectorsTest, RandomBetweenIncludesRealEndsAndExcludesTheIntegerTop)
{
    std::set<int> integers;
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float low = 10.0f, high = -10.0f;
    for (int i = 0; i < 2000; ++i)
    {
        integers.insert(Vectors::RandomBetween(glm::ivec2(2, 5)));
        const float f = Vectors::RandomBetween(glm::vec2(0.25f, 0.75f));
        low = std::min(low, f);
        high = std::max(high, f);
    }
    // The upper end, 5, is never drawn for integers, and 2000 draws make a missing 2, 3 or 4
    // practically impossible.
    EXPECT_EQ(integers, (std::set<int>{2, 3, 4}));
    EXPECT_GE(low, 0.25f);
    EXPECT_LE(high, 0.75f);
    EXPECT_EQ(Vectors::RandomBetween(glm::vec2(3.0f, 3.0f)), 3.0f);
}

TEST(StringsTest, SubstringAfterLastIndexOfKeepsTheCharacter)
{
    EXPECT_EQ(Strings::SubstringAfterLastIndexOf("Scenes/Levels/Level 01", '/'), "/Level 01");
    EXPECT_EQ(Strings::SubstringAfterLastIndexOf("a.b.c", '.'), ".c");
    TestSupport::FailureRecorder failures;
    // Without a match the result is empty rather than the whole string, and the miss is reported.
    EXPECT_EQ(Strings::SubstringAfterLastIndexOf("abc", '/'), "");
    EXPECT_TRUE(failures.Saw("does not occur"));
}

} // namespace
