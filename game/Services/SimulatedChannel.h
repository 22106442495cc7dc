#pragma once

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/IChannelAds.h"
#include "game/Services/IChannelPlatform.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
class AppEvents;
class AudioService;
class Time;
} // namespace Engine

namespace DefaultNamespace
{

class AdOverlayView;
class TimeScaleController;
struct ChannelSettings;

// The store channel as the desktop plays it: the channel it pretends to
// be, its ads with readiness rules that can be set, and their full-screen
// pages drawn by AdOverlayView. While a full-screen ad is up the game is
// held still and its sound paused, as a phone does when the ad's activity
// takes the front.
//
// Every OpenAd with a completion is answered exactly once, on the main
// thread: true when the ad ran its course (a rewarded video played to its
// end, an interstitial's countdown over), false when it was not ready, was
// closed early, was refused because another ad was up, or was taken down
// by CloseAd. Tags "level_win_mfzs", "revive_video" and "gold_mfzs" are
// rewarded videos; "banner" is the banner; every other tag an interstitial.
class SimulatedChannel final : public Engine::Component, public IChannelAds, public IChannelPlatform
{
    VL_COMPONENT(SimulatedChannel)
public:
    SimulatedChannel() = default;
    void Inject(Engine::Injection& injection) override;

    static bool IsRewardedTag(const std::string& tag);
    static bool IsKnownChannel(const std::string& name);

    // The rule of every tag without one of its own.
    void SetReadiness(const AdReadinessRule& rule);
    void SetReadiness(const std::string& tag, const AdReadinessRule& rule);
    const AdReadinessRule& Readiness(const std::string& tag) const;
    void SetChannelName(std::string name) { mChannel = std::move(name); }

    // IChannelAds
    bool IsAdReady(const std::string& tag) override;
    void OpenAd(const std::string& tag, Completion done) override;
    void CloseAd(const std::string& tag) override;
    void OpenNativeAd(const Engine::UiRect& screenRect, const std::string& tag) override;
    bool IsShowingFullScreenAd() const override;

    // IChannelPlatform
    std::string ChannelName() const override { return mChannel; }
    void OpenPrivacyPolicy() override;
    bool SupportsExitDialog() const override;
    void OpenExitDialog() override;
    void OpenMoreGames() override;
    bool HasPromotedItem() const override;

protected:
    SimulatedChannel(const SimulatedChannel& other) : Component(other) {}
    void Awake() override;
    void OnDestroy() override;

private:
    struct TagState
    {
        // Game time the last ad of the tag was shown (or the channel started).
        double shownAt = 0.0;
        // A random rule's draw for the ad loaded now.
        std::optional<bool> loaded;
    };

    double Now() const;
    TagState& State(const std::string& tag);
    void BeginFullScreen(const std::string& tag, Completion done);
    void EndFullScreen(bool ranItsCourse);
    void Pause(bool paused);

    std::shared_ptr<ChannelSettings> mSettings;
    Engine::Ref<AdOverlayView> mOverlay;
    std::shared_ptr<Engine::Time> mTime;
    std::shared_ptr<TimeScaleController> mTimeScale;
    std::shared_ptr<Engine::AudioService> mAudio;
    std::shared_ptr<Engine::AppEvents> mAppEvents;

    std::string mChannel = "common";
    AdReadinessRule mDefaultRule;
    std::map<std::string, AdReadinessRule> mRules;
    std::map<std::string, Engine::Random> mRandom; // one source per rule owner
    std::map<std::string, TagState> mTags;
    double mStartedAt = 0.0;
    std::string mShowingTag;
    Completion mShowingDone;
    bool mPausedByAd = false;
    bool mExitDialogAfterAd = false;
    Engine::ScopedConnection mClosed;
    Engine::ScopedConnection mExitConfirmed;
    Engine::ScopedConnection mExitCancelled;
    Engine::ScopedConnection mPrivacyClosed;
};

} // namespace DefaultNamespace
