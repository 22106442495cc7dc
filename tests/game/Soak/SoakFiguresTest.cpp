// What the soak's report is made of: leaks told from costs paid once, and
// frame-time percentiles.

#include "game/Soak/FrameTimeHistogram.h"
#include "game/Soak/LeakWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using DefaultNamespace::LeakWatch;

// Puts the figure in counter 0 and leaves the other counters at zero, which is why Growth(1) must
// stay 0 in the cases below.
LeakWatch::Counters Handles(std::int64_t handles)
{
    LeakWatch::Counters counters{};
    counters[0] = handles;
    return counters;
}

TEST(SoakFiguresTest, ALeakIsWhatKeepsGrowingNotWhatIsMadeOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> visits;
        std::int64_t growth;
    };
    // The expected growth compares the last visit with the one at half way, so costs paid in the
    // first half drop out. For 100, 102, 104, 106, 108, 110 the half-way visit is the fourth, and
    // 110 - 106 gives 4, not 10. A fall from 100 to 90 counts as 0 rather than -10, and three
    // visits are too few to give any figure.
    const std::vector<Case> cases = {
        {"steady", {100, 100, 100, 100, 100, 100}, 0},
        {"made once on the second visit (templates, a screen's animators)", {80, 100, 100, 100, 100, 100}, 0},
        {"made once on the third of six", {100, 100, 130, 130, 130, 130}, 0},
        {"two a visit: counted from half way", {100, 102, 104, 106, 108, 110}, 4},
        {"fewer at the end (a pool shrank)", {100, 100, 100, 100, 100, 90}, 0},
        {"too few visits to judge", {100, 150, 200}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LeakWatch watch;
        for (const std::int64_t v : c.visits)
            watch.Visit("Level 01 finish", Handles(v));
        std::string where;
        EXPECT_EQ(watch.Growth(0, &where), c.growth);
        EXPECT_EQ(where.empty(), c.growth == 0) << where;
        EXPECT_EQ(watch.Growth(1), 0) << "other counters are judged on their own";
    }

    // Visits to two places are interleaved, yet each place is compared only with itself; mixing
    // 100 and 300 would look like wild growth. Over four visits the first place goes from 102 at
    // half way to 103 at the end, hence 1.
    LeakWatch two;
    for (int i = 0; i < 4; ++i)
    {
        two.Visit("Level 01 finish", Handles(100 + i));
        two.Visit("Level 05 finish", Handles(300));
    }
    std::string where;
    EXPECT_EQ(two.Growth(0, &where), 1);
    EXPECT_EQ(where, "Level 01 finish +1") << "the report names where it grew";
}

TEST(SoakFiguresTest, PercentilesComeFromTheBinsAndTheMaximumIsExact)
{
    DefaultNamespace::FrameTimeHistogram frames;
    EXPECT_EQ(frames.Percentile(0.5), 0.0) << "nothing measured";
    // With the two odd samples below there are 102 values: 0, then 0.1 to 10 in steps of 0.1, then
    // 1000. The median is the 51st in order, 5.0, and the 95th percentile is the 97th, 9.6. The
    // tolerance of 0.011 allows for one bin of 0.01 ms, because a percentile reads as the upper
    // edge of its bin; that is also why the zero sample reads as 0.01.
    for (int i = 1; i <= 100; ++i)
        frames.Add(i * 0.1); // 0.1 .. 10 ms
    frames.Add(1000.0);      // a stall beyond the last bin
    frames.Add(-1.0);        // a clock that went back counts as 0
    EXPECT_EQ(frames.Count(), 102u);
    EXPECT_NEAR(frames.Percentile(0.5), 5.0, 0.011);
    EXPECT_NEAR(frames.Percentile(0.95), 9.6, 0.011);
    EXPECT_EQ(frames.Percentile(1.0), 1000.0) << "the last bin reads as the longest frame";
    EXPECT_EQ(frames.Maximum(), 1000.0);
    EXPECT_NEAR(frames.Percentile(0.0), 0.01, 1e-9) << "the shortest frame's bin";
}

} // namespace
