#include "library/Publisher/LocalPublisherServices.h"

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
// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
std::size_t Utf8Length(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    }
    else
        return 0;
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

// JSON string text: names come from level data and code, so quote and
// escape everything that could break the line. Bytes that are not UTF-8
// become U+FFFD: JSON text must be UTF-8, and one bad name must not make the
// whole line unreadable.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();)
    {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const std::size_t length = Utf8Length(text, i);
        if (length == 0)
        {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (ch == '"')
            out += "\\\"";
        else if (ch == '\\')
            out += "\\\\";
        else if (byte < 0x20)
            out += fmt::format("\\u{:04x}", byte);
        else
            out.append(text, i, length);
        i += length;
    }
    return out + "\"";
}

std::string Number(float value)
{
    return std::isfinite(value) ? fmt::format("{}", value) : "null";
}

std::string PropertiesText(const IPublisherServices::Properties& properties)
{
    std::string out = "{";
    for (std::size_t i = 0; i < properties.size(); ++i)
        out += (i ? ", " : "") + Quoted(properties[i].first) + ": " + Number(properties[i].second);
    return out + "}";
}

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
    mStartedAt = mClock();
}

void LocalPublisherServices::Record(const std::string& event, const std::string& fields)
{
    Append("{\"time\": " + Now() + ", \"event\": " + Quoted(event) + fields + "}");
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
    const bool spaced = mLastInterstitialAt < 0.0 || now - mLastInterstitialAt >= mTimeBetweenAds ||
                        (mGamesBetweenAds > 0 && mGamesSinceInterstitial >= mGamesBetweenAds);
    const bool shown = warmedUp && spaced;
    if (shown)
    {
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
    Append("{\"time\": " + Now() + ", \"event\": \"game_started\", \"level\": " + Quoted(levelNumber) + "}");
}

void LocalPublisherServices::GameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                          const Properties& properties)
{
    ++mGamesSinceInterstitial;
    Append("{\"time\": " + Now() + ", \"event\": \"game_finished\", \"level\": " + Quoted(levelNumber) +
           ", \"complete\": " + (levelComplete ? "true" : "false") + ", \"score\": " + Number(score) +
           ", \"properties\": " + PropertiesText(properties) + "}");
}

void LocalPublisherServices::TrackCustomEvent(const std::string& eventName, const Properties& properties)
{
    Append("{\"time\": " + Now() + ", \"event\": \"custom\", \"name\": " + Quoted(eventName) +
           ", \"properties\": " + PropertiesText(properties) + "}");
}

void LocalPublisherServices::Append(const std::string& line)
{
    std::error_code ignored;
    if (mFile.has_parent_path())
        std::filesystem::create_directories(mFile.parent_path(), ignored);
    std::ofstream out(mFile, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !mFailureReported)
    {
        mFailureReported = true;
        Engine::Log::Warning("[LocalPublisherServices] Cannot write analytics events to {}", mFile.string());
    }
}

} // namespace LibraryOrlix::Publisher
