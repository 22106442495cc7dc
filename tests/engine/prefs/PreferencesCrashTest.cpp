#include "engine/prefs/Preferences.h"

#include "engine/prefs/PrefsTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Engine::Preferences;
using PrefsTest::Folder;

// Two contents of different lengths, so a torn or half-written file can
// never pass for one of them.
const std::string cLong(4000, 'L');
const std::string cShort = "short";

std::string PayloadFor(int round)
{
    return round % 2 == 0 ? cShort : cLong;
}

// Continues from the stored round, so every save changes the content.
// Writes one byte to `ready` once it is about to start saving, and one more
// after every finished save.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int ready)
{
    Preferences prefs(file);
    const char byte = 1;
    (void)!::write(ready, &byte, 1);
    for (int round = prefs.GetInt("round") + 1;; ++round)
    {
        prefs.SetInt("round", round);
        prefs.SetString("payload", PayloadFor(round));
        prefs.SetFloat("half", static_cast<float>(round) / 2.0f);
        prefs.Save();
        (void)!::write(ready, &byte, 1);
    }
}

// A child process saves alternating contents in a loop and is killed at a
// random moment; the file it leaves must always be a whole save.
TEST(PreferencesCrashTest, AKilledSaveLeavesTheOldOrTheNewContent)
{
    Folder folder;
    {
        Preferences prefs(folder.File());
        prefs.SetInt("round", 0);
        prefs.SetString("payload", PayloadFor(0));
        prefs.SetFloat("half", 0.0f);
        ASSERT_TRUE(prefs.Save());
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 1500);
    std::uniform_int_distribution<int> savesBeforeKill(0, 2);
    constexpr int cRuns = 300;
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
                FlushForever(folder.File(), pipeEnds[1]);
            }
            catch (...)
            {
            }
            ::_exit(1);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        // Let a few saves finish first, whatever the machine's load, then
        // kill at a random moment: saves take about a millisecond.
        for (int saves = savesBeforeKill(random); saves > 0; --saves)
            ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        Preferences reopened(folder.File());
        ASSERT_TRUE(reopened.HasKey("round")) << "run " << run << ": the file was lost or unreadable";
        const int round = reopened.GetInt("round", -1);
        EXPECT_EQ(reopened.GetString("payload"), PayloadFor(round)) << "run " << run;
        EXPECT_EQ(reopened.GetFloat("half", -1.0f), static_cast<float>(round) / 2.0f) << "run " << run;
        // Nothing was moved aside as corrupt, and the killed save's
        // temporary file was cleaned up by the reopen.
        ASSERT_TRUE(folder.Others().empty()) << "run " << run << ": " << folder.Others().front();
        if (round != lastRound)
            ++advanced;
        lastRound = round;
    }
    // The kills must have landed among real saves, or the test proves nothing.
    EXPECT_GT(advanced, cRuns / 4);
}

} // namespace
