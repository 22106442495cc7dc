#pragma once

#include "game/Services/IChannelStatistics.h"

#include <filesystem>
#include <functional>

namespace DefaultNamespace
{

// The desktop's channel statistics: every call is one JSON line appended to
// a file in the install's data folder, e.g.
//   {"time": 1766704000000, "channel": "common", "event": "finish_level", "level": "3", "coins": "40"}
// Nothing leaves the machine. A file that cannot be written is reported
// once; the game goes on and later calls try again quietly.
class ChannelStatisticsLog final : public IChannelStatistics
{
public:
    // Milliseconds since the epoch by default; tests give a fixed clock.
    using Clock = std::function<long long()>;

    ChannelStatisticsLog(std::filesystem::path file, std::string channel, Clock clock = {});

    const std::filesystem::path& FilePath() const { return mFile; }
    bool HasFailed() const { return mFailureReported; }

    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level, const std::string& coins) override;
    void FailLevel(const std::string& level, const std::string& coins) override;
    void TJCustomEvent(const std::string& name, const std::string& value) override;

private:
    void Append(const std::string& event, const std::string& fields);

    std::filesystem::path mFile;
    std::string mChannel;
    Clock mClock;
    bool mFailureReported = false;
};

} // namespace DefaultNamespace
