/*
 * Plays a store channel's ads on the desktop, deciding from readiness rules whether an ad can open
 * and drawing it through the overlay. OpenAd refuses at once or hands over to BeginFullScreen,
 * which stores the completion and pauses the game; the overlay's Closed event or CloseAd then
 * leads to EndFullScreen, which resumes the game and answers. One full-screen page is up at a
 * time, and ads, the exit dialog and the privacy policy share a single pause flag. Awake has to
 * run first, as it reads the settings and connects the overlay's events.
 */
#include "game/Services/SimulatedChannel.h"

#include "engine/app/AppEvents.h"
#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/ChannelSettings.h"
#include "game/Services/QzVideoStr.h"
#include "game/Session/TimeScaleController.h"

#include <array>
#include <string_view>

namespace DefaultNamespace
{

namespace
{
constexpr std::array<std::string_view, 5> cChannels = {"common", "huawei", "oppo", "vivo", "taptap"};
}

void SimulatedChannel::Inject(Engine::Injection& injection)
{
    injection.Get(mSettings);
    injection.Get(mOverlay);
    injection.Optional(mTime);
    injection.Optional(mTimeScale);
    injection.Optional(mAudio);
    injection.Optional(mAppEvents);
}

// Decides which page BeginFullScreen opens and which of the two configured durations it runs for.
bool SimulatedChannel::IsRewardedTag(const std::string& tag)
{
    return tag == QzVideoStr::level_win_mfzs || tag == QzVideoStr::revive_video ||
           tag == QzVideoStr::gold_mfzs;
}

bool SimulatedChannel::IsKnownChannel(const std::string& name)
{
    // The match is exact and case-sensitive: "oppo" is known, "Oppo" is not.
    for (const std::string_view known : cChannels)
        if (name == known)
            return true;
    return false;
}

void SimulatedChannel::Awake()
{
    mChannel = mSettings->channel;
    if (!IsKnownChannel(mChannel))
    {
        Engine::Log::Error("[SimulatedChannel] Unknown channel \"{}\"; playing as \"common\"", mChannel);
        mChannel = "common";
    }
    std::string error;
    // When the text cannot be parsed, SetReadiness is not called and the default rule stays as it
    // was constructed.
    if (const auto rule = AdReadinessRule::Parse(mSettings->readiness, error))
        SetReadiness(*rule);
    else
        Engine::Log::Error("[SimulatedChannel] {}; every ad is ready", error);
    // The starting point for each tag's first wait, see State.
    mStartedAt = Now();
    if (AdOverlayView* overlay = mOverlay.Get())
    {
        mClosed = overlay->Closed.Subscribe([this](bool ranItsCourse) { EndFullScreen(ranItsCourse); });
        mExitConfirmed = overlay->ExitConfirmed.Subscribe(
            [this]
            {
                // The hold is released before the quit is requested, so the game is not left
                // paused if the request is not carried out.
                Pause(false);
                if (mAppEvents)
                    mAppEvents->RequestQuit();
            });
        mExitCancelled = overlay->ExitCancelled.Subscribe([this] { Pause(false); });
        mPrivacyClosed = overlay->PrivacyPolicyClosed.Subscribe([this] { Pause(false); });
    }
}

void SimulatedChannel::OnDestroy()
{
    // A pending completion is still owed an answer.
    mExitDialogAfterAd = false;
    if (mShowingDone)
        EndFullScreen(false);
    Pause(false);
    // The handlers capture this component, so they are cut off before it goes away.
    mClosed.Disconnect();
    mExitConfirmed.Disconnect();
    mExitCancelled.Disconnect();
    mPrivacyClosed.Disconnect();
}

double SimulatedChannel::Now() const
{
    // Without a clock the time stays 0, so an AfterSeconds rule with a wait above zero is not met.
    return mTime ? mTime->GameTime() : 0.0;
}

void SimulatedChannel::SetReadiness(const AdReadinessRule& rule)
{
    mDefaultRule = rule;
    // The empty tag is the key of the source shared by tags without their own rule. Seeding it
    // anew makes the draws repeatable, and dropping the earlier draws makes the new rule count at
    // the next ask.
    mRandom[""] = Engine::Random(rule.seed);
    for (auto& [tag, state] : mTags)
        state.loaded.reset();
}

void SimulatedChannel::SetReadiness(const std::string& tag, const AdReadinessRule& rule)
{
    mRules[tag] = rule;
    // The tag gets its own source, so its draws do not shift the sequence the other tags share.
    mRandom[tag] = Engine::Random(rule.seed);
    State(tag).loaded.reset();
}

const AdReadinessRule& SimulatedChannel::Readiness(const std::string& tag) const
{
    const auto found = mRules.find(tag);
    return found == mRules.end() ? mDefaultRule : found->second;
}

// A tag seen for the first time counts as shown when the channel started, so its wait runs from
// there and not from the first question. The reference stays valid while other tags are added, as
// a std::map does not move its entries.
SimulatedChannel::TagState& SimulatedChannel::State(const std::string& tag)
{
    const auto [found, made] = mTags.try_emplace(tag);
    if (made)
        found->second.shownAt = mStartedAt;
    return found->second;
}

bool SimulatedChannel::IsAdReady(const std::string& tag)
{
    const AdReadinessRule& rule = Readiness(tag);
    TagState& state = State(tag);
    switch (rule.kind)
    {
    case AdReadinessRule::EKind::Always:
        return true;
    case AdReadinessRule::EKind::Never:
        return false;
    case AdReadinessRule::EKind::AfterSeconds:
        // With a wait of 30 and a start at 0 the ad is ready from 30 on; shown at 42, it is ready
        // again from 72.
        return Now() - state.shownAt >= rule.seconds;
    case AdReadinessRule::EKind::Random:
        // An ad that loaded stays loaded until it is shown, so the screen
        // that offers a video and the request that plays it agree; a load
        // that failed is tried again at the next ask.
        if (!state.loaded || !*state.loaded)
        {
            // With a chance of 0.3 a draw of 0.25 loads the ad, while 0.7 does not and leaves the
            // next ask to draw again.
            Engine::Random& source = mRandom[mRules.count(tag) ? tag : std::string()];
            state.loaded = static_cast<double>(source.Value()) < rule.chance;
        }
        return *state.loaded;
    }
    return false;
}

void SimulatedChannel::OpenAd(const std::string& tag, Completion done)
{
    // The banner is handled ahead of the other checks: it needs no readiness and may appear while
    // a full-screen page is up.
    if (tag == QzVideoStr::banner)
    {
        if (AdOverlayView* overlay = mOverlay.Get())
            overlay->SetBannerVisible(true);
        if (done)
            done(true);
        return;
    }
    if (IsShowingFullScreenAd())
    {
        Engine::Log::Info("[SimulatedChannel] \"{}\" refused: \"{}\" is still on screen", tag, mShowingTag);
        if (done)
            done(false);
        return;
    }
    // A refusal is answered before OpenAd returns, so callers must be ready for their completion
    // to run inside the call. The overlay check also lets BeginFullScreen use it without testing.
    if (!IsAdReady(tag) || !mOverlay.IsValid())
    {
        if (done)
            done(false);
        return;
    }
    BeginFullScreen(tag, std::move(done));
}

void SimulatedChannel::BeginFullScreen(const std::string& tag, Completion done)
{
    TagState& state = State(tag);
    // Showing uses the ad up: the wait starts over and a random draw is forgotten, so the next ad
    // of this tag has to load afresh.
    state.shownAt = Now();
    state.loaded.reset();
    mShowingTag = tag;
    mShowingDone = std::move(done);
    if (IsRewardedTag(tag))
        mOverlay->ShowRewarded(tag, mSettings->rewardedSeconds);
    else
        mOverlay->ShowInterstitial(tag, mSettings->interstitialSeconds);
    Pause(true);
}

void SimulatedChannel::EndFullScreen(bool ranItsCourse)
{
    // Resumed before the completion runs. If that opens another ad, its own pause must stand;
    // releasing afterwards would let the game run behind the new page.
    Pause(false);
    mShowingTag.clear();
    // Moved out first: the completion may open the next ad.
    Completion done = std::move(mShowingDone);
    // Cleared explicitly because a move need not leave it empty, and OnDestroy takes a non-empty
    // one as an ad still owed an answer.
    mShowingDone = nullptr;
    if (done)
        done(ranItsCourse);
    // If the completion opened another ad, the request stays queued until that one ends.
    if (mExitDialogAfterAd && !IsShowingFullScreenAd())
    {
        mExitDialogAfterAd = false;
        OpenExitDialog();
    }
}

void SimulatedChannel::CloseAd(const std::string& tag)
{
    AdOverlayView* overlay = mOverlay.Get();
    if (!overlay)
        return;
    if (tag == QzVideoStr::banner)
        overlay->SetBannerVisible(false);
    overlay->HideNative(tag);
    // Only the ad on screen is taken down; closing another tag leaves the page alone. The page is
    // hidden before the completion runs, so an ad opened from there is not refused as a second
    // one.
    if (!mShowingTag.empty() && tag == mShowingTag)
    {
        overlay->HidePage();
        EndFullScreen(false);
    }
}

void SimulatedChannel::OpenNativeAd(const Engine::UiRect& screenRect, const std::string& tag)
{
    if (AdOverlayView* overlay = mOverlay.Get())
        overlay->ShowNative(tag, screenRect);
}

// Asks the overlay and not mShowingTag, so the exit dialog counts as well and no ad opens over it.
bool SimulatedChannel::IsShowingFullScreenAd() const
{
    const AdOverlayView* overlay = mOverlay.Get();
    return overlay && overlay->IsShowingPage();
}

void SimulatedChannel::Pause(bool paused)
{
    // Repeated calls change nothing, which keeps each Hold matched by one Release, for example
    // when OnDestroy resumes after EndFullScreen already has.
    if (paused == mPausedByAd)
        return;
    mPausedByAd = paused;
    if (mTimeScale)
    {
        if (paused)
            mTimeScale->Hold(EPauseReason::Advertisement);
        else
            mTimeScale->Release(EPauseReason::Advertisement);
    }
    // The background pause keeps the sound off when the ad goes first.
    const bool stillInBackground = mTimeScale && mTimeScale->IsHeld(EPauseReason::Focus);
    if (mAudio)
    {
        if (paused)
            mAudio->PauseAll();
        else if (!stillInBackground)
            mAudio->ResumeAll();
    }
}

void SimulatedChannel::OpenPrivacyPolicy()
{
    AdOverlayView* overlay = mOverlay.Get();
    if (!overlay || IsShowingFullScreenAd())
        return;
    overlay->ShowPrivacyPolicy();
    Pause(true);
}

bool SimulatedChannel::SupportsExitDialog() const
{
    return mSettings->storeExitDialog;
}

void SimulatedChannel::OpenExitDialog()
{
    AdOverlayView* overlay = mOverlay.Get();
    if (!overlay)
        return;
    // The back key shows the "exit_game" ad first; the dialog follows it.
    if (IsShowingFullScreenAd())
    {
        // Over an ad the dialog is queued for EndFullScreen; if the dialog itself is up, asking
        // again queues nothing.
        mExitDialogAfterAd = overlay->Page() != AdOverlayView::EPage::ExitDialog;
        return;
    }
    overlay->ShowExitDialog();
    Pause(true);
}

void SimulatedChannel::OpenMoreGames()
{
    Engine::Log::Info("[SimulatedChannel] The more-games page of channel \"{}\" was requested", mChannel);
}

bool SimulatedChannel::HasPromotedItem() const
{
    return mSettings->promotedItem;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::SimulatedChannel);
