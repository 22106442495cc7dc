#pragma once

#include <string>

namespace DefaultNamespace
{

// The channel SDK's play statistics. Levels and coin amounts travel as
// decimal text, as the channels' dashboards expect.
class IChannelStatistics
{
public:
    virtual ~IChannelStatistics() = default;

    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level, const std::string& coins) = 0;
    virtual void FailLevel(const std::string& level, const std::string& coins) = 0;
    virtual void TJCustomEvent(const std::string& name, const std::string& value) = 0;
};

} // namespace DefaultNamespace
