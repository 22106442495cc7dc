/*
 * Puts six samples into a history with room for four and reads each statistic from the four that
 * remain.
 */
#include "engine/debug/FrameTimeHistory.h"

#include <gtest/gtest.h>

namespace
{

TEST(FrameTimeHistoryTest, KeepsTheNewestSamplesInOrderAndSummarisesThem)
{
    Engine::FrameTimeHistory history(4);
    EXPECT_EQ(history.Median(), 0.0f);
    EXPECT_EQ(history.Latest(), 0.0f);
    for (float ms : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 16.0f})
        history.Add(ms);
    EXPECT_EQ(history.Size(), 4u);
    EXPECT_EQ(history.Ordered(), (std::vector<float>{30.0f, 40.0f, 50.0f, 16.0f}));
    EXPECT_EQ(history.Latest(), 16.0f);
    EXPECT_EQ(history.Max(), 50.0f);
    // Sorted, the samples are 16, 30, 40, 50; with an even count the median is the lower middle
    // one, not the average 35.
    EXPECT_EQ(history.Median(), 30.0f);
    EXPECT_EQ(history.Percentile(0.95f), 50.0f);
    EXPECT_EQ(history.Percentile(0.0f), 16.0f);
    history.Clear();
    EXPECT_TRUE(history.Ordered().empty());
}

} // namespace
