/*
 * Forwards the game's publisher requests to two injected services and turns callback-style ads
 * into promises. Interstitials, cross promotion and the consent banner go to mAds and cohort
 * questions to mCohorts, while rewarded videos are played through QZMgr's static call. Both
 * services have to be injected before use, since the methods dereference them without a check.
 */
#include "game/Services/QuorbitMediator.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scenes/ComponentRegistry.h"
#include "game/Services/QZMgr.h"
#include "library/Publisher/IPublisherAds.h"
#include "library/Publisher/IPublisherCohorts.h"

namespace DefaultNamespace
{

void QuorbitMediator::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    // The quoted names are what the visitor knows the fields by, so they have to stay as they are
    // for authored values to be found again.
    Engine::Field(visitor, "simulateCancelRvs", simulateCancelRvs);
    Engine::Field(visitor, "simulateNoRvAvailable", simulateNoRvAvailable);
}

void QuorbitMediator::Inject(Engine::Injection& injection)
{
    injection.Get(mAds);
    injection.Get(mCohorts);
}

bool QuorbitMediator::IsRvAvailable() const
{
    return mAds->IsRewardedVideoAvailable();
}

void QuorbitMediator::SetInterstitialAdsDisplayConditions(int startUpDelay, int timeBetweenAds,
                                                          int gamesBetweenAds)
{
    mAds->SetInterstitialConditions(startUpDelay, timeBetweenAds, gamesBetweenAds, -1);
}

void QuorbitMediator::ToggleShowBanner(bool /*show*/) {}

Engine::Promise<> QuorbitMediator::TryShowInterstitialAd()
{
    Engine::Log::Info("[{}] try show interstitial ad", TypeName());
    Engine::Promise<> done;
    // Shared between the copies of the callback, so whichever copy runs first marks the request as
    // answered for all of them.
    auto settled = std::make_shared<bool>(false);
    // The callback brings no result, so this promise can only resolve: a caller learns that the
    // request was answered, not whether an ad was seen.
    mAds->ShowInterstitial(
        [done, settled]() mutable
        {
            if (std::exchange(*settled, true))
                return;
            done.Resolve();
        });
    return done;
}

void QuorbitMediator::ToggleShowCrossPromo(bool toggle)
{
    if (toggle)
        mAds->ShowCrossPromo();
    else
        mAds->HideCrossPromo();
}

void QuorbitMediator::ShowGdprBanner()
{
    mAds->ShowConsentBanner();
}

Engine::Promise<> QuorbitMediator::ShowRv(const std::string& tag)
{
    Engine::Log::Info("[{}] show RV with tag '{}'", TypeName(), tag);
    Engine::Promise<> watched;
    // QZMgr answers once; this guard keeps the promise from being settled
    // twice even if a manager without that guarantee is installed.
    auto settled = std::make_shared<bool>(false);
    QZMgr::ShowRewardVideo(tag,
                           [watched, settled](bool ok) mutable
                           {
                               if (std::exchange(*settled, true))
                                   return;
                               // A false answer becomes a rejection carrying cNotWatched, so a
                               // chained reward step runs only for a video reported as watched.
                               if (ok)
                                   watched.Resolve();
                               else
                                   watched.Reject(cNotWatched);
                           });
    return watched;
}

void QuorbitMediator::ToggleShowGdprSettings() {}

std::string QuorbitMediator::GetPlayerCohort() const
{
    return mCohorts->PlayerCohort();
}

void QuorbitMediator::ShowAbTestDebugWindow()
{
    mCohorts->ShowCohortDebugWindow();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::QuorbitMediator);
