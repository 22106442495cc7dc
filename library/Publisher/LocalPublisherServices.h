#pragma once

#include "library/Publisher/IPublisherServices.h"

#include <filesystem>

namespace LibraryOrlix::Publisher
{

// The desktop stand-in for the publisher SDK: every call is appended as one
// JSON line ({"time": ..., "event": "game_started", ...}) to a log file, by
// default publisher-events.log in the install's data folder, so a play
// session's analytics can be read back. A file that cannot be written is
// reported once and the calls go on without it.
class LocalPublisherServices final : public IPublisherServices
{
public:
    static constexpr const char* cFileName = "publisher-events.log";

    // Engine::Platform::PersistentDataPath()/publisher-events.log.
    LocalPublisherServices();
    explicit LocalPublisherServices(std::filesystem::path file);

    const std::filesystem::path& FilePath() const { return mFile; }

    void GameStarted(const std::string& levelNumber) override;
    void GameFinished(bool levelComplete, float score, const std::string& levelNumber,
                      const Properties& properties) override;
    void TrackCustomEvent(const std::string& eventName, const Properties& properties) override;

private:
    void Append(const std::string& line);

    std::filesystem::path mFile;
    bool mFailureReported = false;
};

} // namespace LibraryOrlix::Publisher
