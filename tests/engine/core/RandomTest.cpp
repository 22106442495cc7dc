/*
 * Checks a seeded random source: the bounds of its integer and float ranges, repeatability, and
 * the length of its sphere vectors.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

TEST(RandomTest, RangesHonourTheirBounds)
{
    Engine::Random random(42);
    std::set<int> ints;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 20000; ++i)
    {
        const int n = random.Range(-10, 10);
        ASSERT_GE(n, -10);
        ASSERT_LT(n, 10) << "integer max is exclusive";
        ints.insert(n);
        const float f = random.Range(0.8f, 1.2f);
        ASSERT_GE(f, 0.8f);
        ASSERT_LE(f, 1.2f);
        // The margin of 0.001 is 1/400 of the 0.4 wide range, so 20000 even draws land in it about
        // 50 times at each end.
        sawMin = sawMin || f < 0.801f;
        sawMax = sawMax || f > 1.199f;
    }
    EXPECT_EQ(ints.size(), 20u);
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range yields its minimum.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Next(0), 0);
}

TEST(RandomTest, SameSeedSameSequenceAndUnitVectors)
{
    Engine::Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR(glm::length(a.OnUnitSphere()), 1.0f, 1e-5f);
}

} // namespace
