/*
 * Checks RealRoundToInt against tables of floats: input from zero up rounds to the nearest int
 * with halves going up, negative input just loses its fraction, and input outside the int range
 * ends at one of its two limits.
 */
#include "library/Miscellaneous/Helpers/MathHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using LibraryOrlix::Miscellaneous::Helpers::MathHelper::RealRoundToInt;

TEST(MathHelperTest, RealRoundToIntRoundsPositiveHalvesUpAndTruncatesNegatives)
{
    struct Case
    {
        float in;
        int out;
    };
    const std::vector<Case> cases = {
        {0.0f, 0},  {0.49f, 0},  {0.5f, 1},   {2.5f, 3},   {337.5f, 338}, {506.25f, 506},
        {-0.5f, 0}, {-2.5f, -2}, {-2.7f, -2}, {-0.49f, 0}, {7.0f, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RealRoundToInt(c.in), c.out) << c.in;
}

TEST(MathHelperTest, ValuesBeyondTheIntRangeSaturate)
{
    constexpr int cMax = std::numeric_limits<int>::max();
    constexpr int cMin = std::numeric_limits<int>::min();
    // 2^31 is exact as a float and one more than the largest int.
    EXPECT_EQ(RealRoundToInt(2147483648.0f), cMax);
    EXPECT_EQ(RealRoundToInt(1e20f), cMax);
    EXPECT_EQ(RealRoundToInt(std::numeric_limits<float>::infinity()), cMax);
    // NaN shares the upper limit with large positive input, so a caller can't tell the two apart
    // by the result.
    EXPECT_EQ(RealRoundToInt(std::nanf("")), cMax);
    EXPECT_EQ(RealRoundToInt(-1e20f), cMin);
    EXPECT_EQ(RealRoundToInt(-2147483648.0f), cMin);
    EXPECT_EQ(RealRoundToInt(2147483520.0f), 2147483520) << "the largest float below 2^31";
}

} // namespace
