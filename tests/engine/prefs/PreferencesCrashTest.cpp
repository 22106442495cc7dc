#include "engine/prefs/Preferences.h"

#include "engine/prefs/PrefsTestFolder.h"
#include "support/KilledWriter.h"

#include <gtest/gtest.h>

#include <string>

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
[[noreturn]] void SaveForever(const std::filesystem::path& file)
{
    Preferences prefs(file);
    for (int round = prefs.GetInt("round") + 1;; ++round)
    {
        prefs.SetInt("round", round);
        prefs.SetString("payload", PayloadFor(round));
        prefs.SetFloat("half", static_cast<float>(round) / 2.0f);
        prefs.Save();
    }
}

// A child process saves alternating contents in a loop and is killed at
// every step of its first saves in turn; the file it leaves must always be
// a whole save, the last one that was renamed into place.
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

    int lastRound = 0;
    for (int stopAt = 1; stopAt <= 3 * TestSupport::cStepsPerWrite; ++stopAt)
    {
        ASSERT_TRUE(TestSupport::KillAtWriteStep(stopAt, [&folder] { SaveForever(folder.File()); }));

        Preferences reopened(folder.File());
        ASSERT_TRUE(reopened.HasKey("round")) << "step " << stopAt << ": the file was lost or unreadable";
        const int round = reopened.GetInt("round", -1);
        EXPECT_EQ(round, lastRound + TestSupport::DurableWritesAt(stopAt))
            << "step " << stopAt << ": a save counts once it is renamed into place, and not before";
        EXPECT_EQ(reopened.GetString("payload"), PayloadFor(round)) << "step " << stopAt;
        EXPECT_EQ(reopened.GetFloat("half", -1.0f), static_cast<float>(round) / 2.0f) << "step " << stopAt;
        // Nothing was moved aside as corrupt, and the killed save's
        // temporary file was cleaned up by the reopen.
        ASSERT_TRUE(folder.Others().empty()) << "step " << stopAt << ": " << folder.Others().front();
        lastRound = round;
    }
}

} // namespace
