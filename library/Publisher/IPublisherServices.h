#pragma once

#include <string>
#include <utility>
#include <vector>

namespace LibraryOrlix::Publisher
{

// The publisher SDK's analytics calls that the game makes. Devices forward
// them to the SDK; the desktop build records them (LocalPublisherServices).
class IPublisherServices
{
public:
    using Properties = std::vector<std::pair<std::string, float>>;

    virtual ~IPublisherServices() = default;

    virtual void GameStarted(const std::string& levelNumber) = 0;
    virtual void GameFinished(bool levelComplete, float score, const std::string& levelNumber,
                              const Properties& properties) = 0;
    virtual void TrackCustomEvent(const std::string& eventName, const Properties& properties) = 0;
};

} // namespace LibraryOrlix::Publisher
