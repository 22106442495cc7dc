#pragma once

#include "library/Publisher/IPublisherAds.h"
#include "library/Publisher/IPublisherServices.h"

#include <filesystem>
#include <functional>

namespace LibraryOrlix::Publisher
{

// The desktop stand-in for the publisher SDK: every call is appended as one
// JSON line ({"time": ..., "event": "game_started", ...}) to a log file, by
// default publisher-events.log in the install's data folder, so a play
// session's analytics can be read back. A file that cannot be written is
// reported once and the calls go on without it.
//
// Its interstitials keep the SDK's pacing (start-up delay, seconds and games
// between two) and are recorded as shown or skipped; the desktop draws no
// publisher ad, since this edition's ads come from the channel.
class LocalPublisherServices final : public IPublisherServices, public IPublisherAds
{
public:
    // Seconds on a monotonic clock; tests give their own.
    using Clock = std::function<double()>;

    static constexpr const char* cFileName = "publisher-events.log";

    // Engine::Platform::PersistentDataPath()/publisher-events.log.
    LocalPublisherServices();
    explicit LocalPublisherServices(std::filesystem::path file);

    const std::filesystem::path& FilePath() const { return mFile; }

    void GameStarted(const std::string& levelNumber) override;
    void GameFinished(bool levelComplete, float score, const std::string& levelNumber,
                      const Properties& properties) override;
    void TrackCustomEvent(const std::string& eventName, const Properties& properties) override;

    void SetClock(Clock clock);
    void SetRewardedVideoAvailable(bool available) { mRewardedAvailable = available; }
    bool IsRewardedVideoAvailable() const override { return mRewardedAvailable; }
    void SetInterstitialConditions(int startUpDelay, int timeBetweenAds, int gamesBetweenAds,
                                   int timeAfterRewarded) override;
    void ShowInterstitial(std::function<void()> done) override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;
    void ShowConsentBanner() override;

private:
    void Append(const std::string& line);
    void Record(const std::string& event, const std::string& fields = {});

    std::filesystem::path mFile;
    bool mFailureReported = false;
    Clock mClock;
    double mStartedAt = 0.0;
    bool mRewardedAvailable = true;
    int mStartUpDelay = 0;
    int mTimeBetweenAds = 0;
    int mGamesBetweenAds = 0;
    double mLastInterstitialAt = -1.0;
    int mGamesSinceInterstitial = 0;
};

} // namespace LibraryOrlix::Publisher
