/*
 * Stands in for the publisher SDK on the desktop by appending each call to a file as one JSON
 * object per line. The public methods build the line, directly or through Record, and Append
 * writes it. Interstitials are not displayed; ShowInterstitial only decides whether one would be
 * due, from the stored conditions, the clock and the number of games GameFinished has counted.
 */
#include "library/Publisher/LocalPublisherServices.h"

#include "library/Publisher/JsonLineText.h"

#include "engine/app/Platform.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace LibraryOrlix::Publisher
{

namespace
{
// JSON has no NaN or infinity, so such values are written as null to keep the line parseable.
std::string Number(float value)
{
    return std::isfinite(value) ? fmt::format("{}", value) : "null";
}

std::string PropertiesText(const IPublisherServices::Properties& properties)
{
    std::string out = "{";
    for (std::size_t i = 0; i < properties.size(); ++i)
        out +=
            (i ? ", " : "") + JsonLineText::Quoted(properties[i].first) + ": " + Number(properties[i].second);
    return out + "}";
}

// Wall-clock milliseconds since the epoch, for the log only; pacing uses mClock, which by default
// cannot jump when the system time is changed.
std::string Now()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return std::to_string(ms);
}
} // namespace

LocalPublisherServices::LocalPublisherServices()
    : LocalPublisherServices(std::filesystem::path(Engine::Platform::PersistentDataPath()) / cFileName)
{
}

// An empty clock selects the default one, so mClock is callable from construction on.
LocalPublisherServices::LocalPublisherServices(std::filesystem::path file) : mFile(std::move(file))
{
    SetClock({});
}

void LocalPublisherServices::SetClock(Clock clock)
{
    if (!clock)
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    mClock = std::move(clock);
    // The start is taken again from the new clock, as readings of two clocks have no common zero.
    // The start-up delay therefore begins anew.
    mStartedAt = mClock();
}

// The fields are inserted unescaped: they must be empty or start with a comma and already be valid
// JSON.
void LocalPublisherServices::Record(const std::string& event, const std::string& fields)
{
    Append("{\"time\": " + Now() + ", \"event\": " + JsonLineText::Quoted(event) + fields + "}");
}

void LocalPublisherServices::SetInterstitialConditions(int startUpDelay, int timeBetweenAds,
                                                       int gamesBetweenAds, int timeAfterRewarded)
{
    mStartUpDelay = startUpDelay;
    mTimeBetweenAds = timeBetweenAds;
    mGamesBetweenAds = gamesBetweenAds;
    Record("interstitial_conditions",
           fmt::format(", \"startUpDelay\": {}, \"timeBetweenAds\": {}, "
                       "\"gamesBetweenAds\": {}, \"timeAfterRewarded\": {}",
                       startUpDelay, timeBetweenAds, gamesBetweenAds, timeAfterRewarded));
}

void LocalPublisherServices::ShowInterstitial(std::function<void()> done)
{
    const double now = mClock();
    const bool warmedUp = now - mStartedAt >= mStartUpDelay;
    // A negative last time counts as none shown yet. Otherwise either enough seconds or enough
    // games will do, and a game limit of 0 or less switches the second rule off. With 60 s and 3
    // games, a request 30 s after the last ad is refused after 1 game and granted after 3.
    const bool spaced = mLastInterstitialAt < 0.0 || now - mLastInterstitialAt >= mTimeBetweenAds ||
                        (mGamesBetweenAds > 0 && mGamesSinceInterstitial >= mGamesBetweenAds);
    const bool shown = warmedUp && spaced;
    if (shown)
    {
        // Only a granted request restarts the pacing; a refused one leaves time and game count
        // running.
        mLastInterstitialAt = now;
        mGamesSinceInterstitial = 0;
    }
    Record("interstitial", std::string(", \"shown\": ") + (shown ? "true" : "false"));
    if (done)
        done();
}

void LocalPublisherServices::ShowCrossPromo()
{
    Record("cross_promo_show");
}

void LocalPublisherServices::HideCrossPromo()
{
    Record("cross_promo_hide");
}

void LocalPublisherServices::ShowConsentBanner()
{
    Record("consent_banner");
}

void LocalPublisherServices::GameStarted(const std::string& levelNumber)
{
    Append("{\"time\": " + Now() +
           ", \"event\": \"game_started\", \"level\": " + JsonLineText::Quoted(levelNumber) + "}");
}

void LocalPublisherServices::GameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                          const Properties& properties)
{
    // Lost games count towards the next interstitial just like completed ones.
    ++mGamesSinceInterstitial;
    Append("{\"time\": " + Now() + ", \"event\": \"game_finished\", \"level\": " +
           JsonLineText::Quoted(levelNumber) + ", \"complete\": " + (levelComplete ? "true" : "false") +
           ", \"score\": " + Number(score) + ", \"properties\": " + PropertiesText(properties) + "}");
}

void LocalPublisherServices::TrackCustomEvent(const std::string& eventName, const Properties& properties)
{
    Append("{\"time\": " + Now() + ", \"event\": \"custom\", \"name\": " + JsonLineText::Quoted(eventName) +
           ", \"properties\": " + PropertiesText(properties) + "}");
}

void LocalPublisherServices::Append(const std::string& line)
{
    // A directory that cannot be created raises no exception here; the failure shows up when the
    // stream is checked below.
    std::error_code ignored;
    if (mFile.has_parent_path())
        std::filesystem::create_directories(mFile.parent_path(), ignored);
    // Opened anew for each line and always at the end, so earlier sessions are kept. Binary mode
    // stops Windows from turning the line feed into two characters.
    std::ofstream out(mFile, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the check, because a buffered write can fail only when it reaches the file.
    // The warning is given once, not for every event.
    out.flush();
    if (!out && !mFailureReported)
    {
        mFailureReported = true;
        Engine::Log::Warning("[LocalPublisherServices] Cannot write analytics events to {}", mFile.string());
    }
}

} // namespace LibraryOrlix::Publisher
