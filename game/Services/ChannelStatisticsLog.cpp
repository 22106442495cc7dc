/*
 * Appends play events to a file, one JSON object per line. The event methods build just their own
 * fields and hand them to Append, which adds time, channel and event name and writes the line. The
 * file is opened anew for each line, so no handle is held between calls.
 */
#include "game/Services/ChannelStatisticsLog.h"

#include "engine/log/Log.h"
#include "library/Publisher/JsonLineText.h"

#include <chrono>
#include <fstream>

namespace DefaultNamespace
{

using LibraryOrlix::Publisher::JsonLineText;

ChannelStatisticsLog::ChannelStatisticsLog(std::filesystem::path file, std::string channel, Clock clock)
    : mFile(std::move(file)), mChannel(std::move(channel)), mClock(std::move(clock))
{
    // Append calls the clock unconditionally, and calling an empty std::function throws, so the
    // system clock fills in.
    if (!mClock)
        mClock = []
        {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
        };
}

void ChannelStatisticsLog::StartLevel(const std::string& level)
{
    Append("start_level", ", \"level\": " + JsonLineText::Quoted(level));
}

void ChannelStatisticsLog::FinishLevel(const std::string& level, const std::string& coins)
{
    Append("finish_level",
           ", \"level\": " + JsonLineText::Quoted(level) + ", \"coins\": " + JsonLineText::Quoted(coins));
}

void ChannelStatisticsLog::FailLevel(const std::string& level, const std::string& coins)
{
    Append("fail_level",
           ", \"level\": " + JsonLineText::Quoted(level) + ", \"coins\": " + JsonLineText::Quoted(coins));
}

void ChannelStatisticsLog::TJCustomEvent(const std::string& name, const std::string& value)
{
    Append("custom",
           ", \"name\": " + JsonLineText::Quoted(name) + ", \"value\": " + JsonLineText::Quoted(value));
}

void ChannelStatisticsLog::Append(const std::string& event, const std::string& fields)
{
    // fields is inserted as it is: callers must quote the values and start with a comma.
    const std::string line = "{\"time\": " + std::to_string(mClock()) +
                             ", \"channel\": " + JsonLineText::Quoted(mChannel) +
                             ", \"event\": " + JsonLineText::Quoted(event) + fields + "}\n";
    std::error_code ignored;
    // The error code overload does not throw; a directory that could not be made shows up as a
    // failed open below.
    if (mFile.has_parent_path())
        std::filesystem::create_directories(mFile.parent_path(), ignored);
    // Binary mode keeps "\n" from becoming "\r\n" on Windows.
    std::ofstream out(mFile, std::ios::app | std::ios::binary);
    out << line;
    // Flushing first lets the test below see buffered write errors as well as a failed open.
    out.flush();
    if (!out && !mFailureReported)
    {
        mFailureReported = true;
        Engine::Log::Warning(
            "[ChannelStatisticsLog] Cannot write statistics to {}; play goes on without them",
            mFile.string());
    }
}

} // namespace DefaultNamespace
