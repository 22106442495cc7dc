/*
 * Builds a debug console page that steers the simulated ads and the player's cohort while the game
 * runs. Awake adds the page on development hosts, each edit of an ad setting goes through
 * ApplyReadiness into SimulatedChannel, and OnDestroy takes the page off again. The buttons call
 * QZMgr, so they take the same path as the game's own ads.
 */
#include "game/Services/ServicesDebugPage.h"

#include "engine/app/Platform.h"
#include "engine/container/Container.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/scenes/ComponentRegistry.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/QZMgr.h"
#include "game/Services/SimulatedChannel.h"
#include "library/Publisher/LocalCohortAssignment.h"

#include <algorithm>

namespace DefaultNamespace
{

void ServicesDebugPage::Inject(Engine::Injection& injection)
{
    // All three are optional: without a console there is no page, without a channel the ad
    // settings change nothing, and without cohorts that entry is left out.
    injection.Optional(mConsole);
    injection.Optional(mChannel);
    injection.Optional(mCohorts);
}

void ServicesDebugPage::Awake()
{
    // Forcing ads and cohorts is a developer's tool, not a shipped one.
    if (!Engine::Platform::IsDevelopmentHost() || !mConsole)
        return;
    mPage = std::make_shared<Engine::DebugPage>("Channel");
    Engine::DebugPage& page = *mPage;
    // The empty tag has no rule of its own, so this reads the channel's default rule and the page
    // opens on the kind in force.
    if (SimulatedChannel* channel = mChannel.Get())
        mKind = static_cast<int>(channel->Readiness("").kind);
    page.AddInt(
        "Ads", "Readiness", [this] { return mKind; },
        [this](int kind)
        {
            mKind = kind;
            ApplyReadiness();
        },
        Engine::DebugPropertyInfo::Range(0, 3, 1));
    page.AddFloat(
        "Ads", "ReadyAfterSeconds", [this] { return mSeconds; },
        [this](float seconds)
        {
            mSeconds = seconds;
            ApplyReadiness();
        },
        Engine::DebugPropertyInfo::Range(0.0, 600.0, 1.0));
    page.AddInt(
        "Ads", "RandomSeed", [this] { return mSeed; },
        [this](int seed)
        {
            mSeed = seed;
            ApplyReadiness();
        });
    page.AddAction("Ads", "Interstitial", [] { QZMgr::ShowAD("level_win"); });
    page.AddAction("Ads", "RewardedVideo", [] { QZMgr::ShowRewardVideo("revive_video", nullptr); });
    page.AddAction("Ads", "ToggleBanner",
                   [this]
                   {
                       // The page keeps its own flag and does not ask whether a banner is up, so
                       // the first press shows it and the second hides it.
                       mBannerShown = !mBannerShown;
                       mBannerShown ? QZMgr::ShowBanner() : QZMgr::HideBanner();
                   });
    if (mCohorts)
        page.AddInt(
            "Cohort", "Cohort",
            [this]
            {
                const auto& names = mCohorts->Cohorts();
                const auto found = std::find(names.begin(), names.end(), mCohorts->PlayerCohort());
                // A cohort that is not in the list reads as the list's size, one past the last
                // valid index; with three names that is 3.
                return static_cast<int>(found - names.begin());
            },
            [this](int index)
            {
                const auto& names = mCohorts->Cohorts();
                // Checked before indexing, so a value outside the list leaves the cohort as it
                // was.
                if (index >= 0 && index < static_cast<int>(names.size()))
                    mCohorts->SetOverride(names[static_cast<std::size_t>(index)]);
            },
            Engine::DebugPropertyInfo::Range(0.0, static_cast<double>(mCohorts->Cohorts().size() - 1), 1.0));
    mConsole->AddPage(mPage);
}

void ServicesDebugPage::ApplyReadiness()
{
    SimulatedChannel* channel = mChannel.Get();
    if (!channel)
        return;
    // Builds a whole new default rule from the page's values, so fields the page does not offer
    // keep AdReadinessRule's own defaults. Tags with a rule of their own are not affected.
    AdReadinessRule rule;
    rule.kind = static_cast<AdReadinessRule::EKind>(std::clamp(mKind, 0, 3));
    rule.seconds = std::max(0.0f, mSeconds);
    // Clamped before the cast: a seed of -5 becomes 0 instead of wrapping to a huge unsigned
    // number.
    rule.seed = static_cast<std::uint64_t>(std::max(0, mSeed));
    channel->SetReadiness(rule);
}

void ServicesDebugPage::OnDestroy()
{
    // The page's callbacks hold this component's pointer, so the console must let go of the page
    // before the component is gone.
    if (mConsole && mPage)
        mConsole->RemovePage(*mPage);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::ServicesDebugPage);
