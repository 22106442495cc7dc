#include "game/Persistence/DataModelFixture.h"

#include <chrono>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

void ExpectWholeRound(const DataModel& m, int run)
{
    const int round = m.Currency();
    EXPECT_GE(round, 0) << "run " << run;
    EXPECT_EQ(m.WorldIndex(), round % 7) << "run " << run;
    EXPECT_EQ(m.LevelsCompletedSinceNewWorld(), round % 10) << "run " << run;
    EXPECT_EQ(m.PunchLevel(), round + 1) << "run " << run;
    EXPECT_EQ(m.IsFirstLaunch(), round % 2 == 0) << "run " << run;
    EXPECT_EQ(m.IsHapticEnabled(), round % 3 != 0) << "run " << run;
}

class DataModelCrashTest : public DataModelTest::DataModelFixture
{
};

// A child process keeps changing the record and saving it (the frames run the
// timed saves, and explicit saves fill the gaps) and is killed at a random
// moment; reopening must find the values of one whole round.
TEST_F(DataModelCrashTest, AKilledSaveLeavesTheOldOrTheNewRecord)
{
    {
        DataModel& m = Open();
        SetRound(m, 0);
        ASSERT_TRUE(m.Save());
        context.reset();
        runtime.GetWorld().FlushDestroyed();
    }

    std::mt19937 random(20240612);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 4000);
    constexpr int cRuns = 120;
    int lastRound = 0;
    int advanced = 0;
    for (int run = 0; run < cRuns; ++run)
    {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            try
            {
                DataModel& m = Open();
                const char byte = 1;
                (void)!::write(pipeEnds[1], &byte, 1);
                for (int round = m.Currency() + 1;; ++round)
                {
                    SetRound(m, round);
                    if (round % 2 == 0)
                        m.Save();
                    runtime.RunFrame(0.0f);
                }
            }
            catch (...)
            {
            }
            ::_exit(1);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        ::close(pipeEnds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        DataModel& reopened = Open();
        ExpectWholeRound(reopened, run);
        EXPECT_GE(reopened.Currency(), lastRound) << "run " << run << ": a saved round went back";
        if (reopened.Currency() != lastRound)
            ++advanced;
        lastRound = reopened.Currency();
        // Close without saving again, so the next child starts from the disk.
        context.reset();
        runtime.GetWorld().FlushDestroyed();
    }
    EXPECT_GT(advanced, cRuns / 4) << "the kills did not land among real saves";
}

} // namespace
