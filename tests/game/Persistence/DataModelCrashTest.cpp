#include "game/Persistence/DataModelFixture.h"
#include "support/KilledWriter.h"

namespace
{

using DefaultNamespace::DataModel;

// Every value of one round is derived from the round, so a record mixed from
// two saves, or a garbled one, cannot pass for a whole round.
void SetRound(DataModel& m, int round)
{
    m.SetCurrency(round);
    m.SetWorldIndex(round % 7);
    m.SetLevelsCompletedSinceNewWorld(round % 10);
    m.SetPunchLevel(round + 1);
    m.SetIsFirstLaunch(round % 2 == 0);
    m.SetIsHapticEnabled(round % 3 != 0);
}

void ExpectWholeRound(const DataModel& m, int step)
{
    const int round = m.Currency();
    EXPECT_GE(round, 0) << "step " << step;
    EXPECT_EQ(m.WorldIndex(), round % 7) << "step " << step;
    EXPECT_EQ(m.LevelsCompletedSinceNewWorld(), round % 10) << "step " << step;
    EXPECT_EQ(m.PunchLevel(), round + 1) << "step " << step;
    EXPECT_EQ(m.IsFirstLaunch(), round % 2 == 0) << "step " << step;
    EXPECT_EQ(m.IsHapticEnabled(), round % 3 != 0) << "step " << step;
}

class DataModelCrashTest : public DataModelTest::DataModelFixture
{
};

// A child process keeps changing the record and saving it (the frames run the
// timed saves, and explicit saves fill the gaps) and is killed at every step
// of its first saves in turn; reopening must find the values of one whole
// round, a newer one exactly when a save was renamed into place.
TEST_F(DataModelCrashTest, AKilledSaveLeavesTheOldOrTheNewRecord)
{
    {
        DataModel& m = Open();
        SetRound(m, 0);
        ASSERT_TRUE(m.Save());
        context.reset();
        runtime.GetWorld().FlushDestroyed();
    }

    int lastRound = 0;
    for (int stopAt = 1; stopAt <= 3 * TestSupport::cStepsPerWrite; ++stopAt)
    {
        ASSERT_TRUE(TestSupport::KillAtWriteStep(stopAt,
                                                 [this]
                                                 {
                                                     DataModel& m = Open();
                                                     for (int round = m.Currency() + 1;; ++round)
                                                     {
                                                         SetRound(m, round);
                                                         if (round % 2 == 0)
                                                             m.Save();
                                                         runtime.RunFrame(0.0f);
                                                     }
                                                 }));

        DataModel& reopened = Open();
        ExpectWholeRound(reopened, stopAt);
        // Every save of the child holds a newer round than the one it
        // started from.
        if (TestSupport::DurableWritesAt(stopAt) > 0)
            EXPECT_GT(reopened.Currency(), lastRound) << "step " << stopAt << ": a renamed save was lost";
        else
            EXPECT_EQ(reopened.Currency(), lastRound) << "step " << stopAt << ": an unfinished save counted";
        lastRound = reopened.Currency();
        // Close without saving again, so the next child starts from the disk.
        context.reset();
        runtime.GetWorld().FlushDestroyed();
    }
}

} // namespace
