#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace LibraryOrlix::Publisher
{
class IPublisherAds;
class IPublisherCohorts;
} // namespace LibraryOrlix::Publisher

namespace DefaultNamespace
{

// The game's one gateway to the publisher SDK. Rewarded videos are played
// by the channel (QZMgr); every ad request returns a promise screens chain
// on.
class QuorbitMediator final : public Engine::Component
{
    VL_COMPONENT(QuorbitMediator)
public:
    static constexpr const char* cNotWatched = "Quorbit returned false for RV watched";

    // Authoring switches kept from the editor; the logic does not read them.
    bool simulateCancelRvs = false;
    bool simulateNoRvAvailable = false;

    QuorbitMediator() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool IsRvAvailable() const;
    void SetInterstitialAdsDisplayConditions(int startUpDelay, int timeBetweenAds, int gamesBetweenAds);
    // Does nothing: the banner belongs to the channel (QZMgr::ShowBanner).
    void ToggleShowBanner(bool show);
    Engine::Promise<> TryShowInterstitialAd();
    void ToggleShowCrossPromo(bool toggle);
    void ShowGdprBanner();
    // Resolves when the video was watched to its end; rejects with
    // cNotWatched when it was not, or no video was ready. Settles exactly
    // once, also when the channel answers twice or never (QZMgr).
    Engine::Promise<> ShowRv(const std::string& tag);
    void ToggleShowGdprSettings();
    std::string GetPlayerCohort() const;
    void ShowAbTestDebugWindow();

protected:
    QuorbitMediator(const QuorbitMediator& other)
        : Component(other), simulateCancelRvs(other.simulateCancelRvs),
          simulateNoRvAvailable(other.simulateNoRvAvailable)
    {
    }

private:
    std::shared_ptr<LibraryOrlix::Publisher::IPublisherAds> mAds;
    std::shared_ptr<LibraryOrlix::Publisher::IPublisherCohorts> mCohorts;
};

} // namespace DefaultNamespace
