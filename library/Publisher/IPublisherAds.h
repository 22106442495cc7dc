#pragma once

#include <functional>

namespace LibraryOrlix::Publisher
{

// The publisher SDK's advertising, consent and cross-promotion calls. In
// this edition the channel plays the rewarded videos; the publisher's own
// interstitials have no caller but keep their pacing.
class IPublisherAds
{
public:
    virtual ~IPublisherAds() = default;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // Seconds before the first interstitial, seconds between two, the most
    // games between two, seconds between a rewarded video and an
    // interstitial (-1: no such rule).
    virtual void SetInterstitialConditions(int startUpDelay, int timeBetweenAds, int gamesBetweenAds,
                                           int timeAfterRewarded) = 0;
    // `done` runs once the SDK is finished, whether or not an ad was shown.
    virtual void ShowInterstitial(std::function<void()> done) = 0;
    virtual void ShowCrossPromo() = 0;
    virtual void HideCrossPromo() = 0;
    virtual void ShowConsentBanner() = 0;
};

} // namespace LibraryOrlix::Publisher
