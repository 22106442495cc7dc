/*
 * Writes channel statistics to a file in a temporary folder and compares the lines with the exact
 * JSON expected, then makes the file unwritable to see that the calls still return and a single
 * warning is logged.
 */
#include "game/Services/ChannelStatisticsLog.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using DefaultNamespace::ChannelStatisticsLog;

// A file that can't be opened gives an empty list, so a missing log shows up as a failed
// comparison.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ChannelStatisticsLogTest, EveryCallIsOneJsonLineInTheDataFolder)
{
    PrefsTest::Folder folder;
    const auto file = folder.Path() / "stats" / "channel-statistics.log";
    // The clock is fixed at 1000 to make whole lines comparable. The "stats" folder doesn't exist
    // yet, so the log has to create it.
    ChannelStatisticsLog log(file, "vivo", [] { return 1000LL; });
    log.StartLevel("3");
    log.FinishLevel("2", "40");
    log.FailLevel("3", "0");
    log.TJCustomEvent("onVideoShow", "gf_AD_revive_video");
    log.TJCustomEvent("name \"with\" quotes\n", "back\\slash");
    // The lone byte FF is not valid UTF-8 and is expected back as the replacement character, bytes
    // EF BF BD, while the character before it stays whole.
    log.StartLevel("关\xff");
    EXPECT_EQ(
        Lines(file),
        (std::vector<std::string>{
            R"({"time": 1000, "channel": "vivo", "event": "start_level", "level": "3"})",
            R"({"time": 1000, "channel": "vivo", "event": "finish_level", "level": "2", "coins": "40"})",
            R"({"time": 1000, "channel": "vivo", "event": "fail_level", "level": "3", "coins": "0"})",
            R"({"time": 1000, "channel": "vivo", "event": "custom", "name": "onVideoShow", "value": "gf_AD_revive_video"})",
            R"({"time": 1000, "channel": "vivo", "event": "custom", "name": "name \"with\" quotes\u000a", "value": "back\\slash"})",
            "{\"time\": 1000, \"channel\": \"vivo\", \"event\": \"start_level\", \"level\": "
            "\"关\xEF\xBF\xBD\"}",
        }));
    EXPECT_FALSE(log.HasFailed());
}

TEST(ChannelStatisticsLogTest, AFileThatCannotBeWrittenIsReportedOnceAndPlayGoesOn)
{
    PrefsTest::Folder folder;
    // A folder where the file should be: nothing can be appended to it.
    const auto file = folder.Path() / "channel-statistics.log";
    std::filesystem::create_directories(file);
    ChannelStatisticsLog log(file, "common");
    // In place before the first write, since the warning comes only once and would otherwise be
    // missed.
    TestSupport::LogCapture capture;
    log.StartLevel("1");
    log.FinishLevel("1", "5");
    log.TJCustomEvent("onVideoPlay", "gf_AD_gold_mfzs");
    EXPECT_TRUE(log.HasFailed());
    const auto warnings = capture.Texts(Engine::Log::ELevel::Warning);
    // Three failed calls, one warning. An assert, because front() on an empty list is undefined.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find(file.string()), std::string::npos);
}

} // namespace
