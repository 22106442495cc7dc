#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <memory>
#include <string>

namespace Engine
{
class Button;
class Canvas;
class GameObject;
class Localization;
class RectTransform;
class Resources;
class Text;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

// What the simulated channel shows over the game, drawn by our own
// interface on a canvas above every screen:
//   - a full-screen interstitial with a countdown; its close button appears
//     when the countdown is over;
//   - a full-screen rewarded video with a progress bar and a close button
//     that is there from the start: closing before the end forfeits the
//     reward, closing after it collects it;
//   - the store's own exit dialog (confirm / cancel) and its privacy policy;
//   - a banner strip along the bottom edge and native cards in given
//     rectangles, which leave the rest of the screen to the game.
// Timings run on real time: the game is held at time scale 0 under an ad.
//
// The view reports taps; SimulatedChannel decides what they mean.
class AdOverlayView final : public Engine::Component
{
    VL_COMPONENT(AdOverlayView)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr int cSortingOrder = 900;

    enum class EPage
    {
        None,
        Interstitial,
        Rewarded,
        ExitDialog,
        PrivacyPolicy,
    };

    AdOverlayView() = default;
    void Inject(Engine::Injection& injection) override;

    void ShowInterstitial(const std::string& tag, float seconds);
    void ShowRewarded(const std::string& tag, float seconds);
    void ShowExitDialog();
    void ShowPrivacyPolicy();
    // Takes the full-screen page down without reporting anything.
    void HidePage();
    EPage Page() const { return mPage; }
    const std::string& PageTag() const { return mTag; }
    bool IsShowingPage() const { return mPage != EPage::None; }
    // The rewarded video has played to its end.
    bool IsRewardEarned() const { return mPage == EPage::Rewarded && mElapsed >= mDuration; }
    float Elapsed() const { return mElapsed; }

    void SetBannerVisible(bool visible);
    bool IsBannerVisible() const;
    void ShowNative(const std::string& tag, const Engine::UiRect& screenRect);
    void HideNative(const std::string& tag);
    bool IsNativeVisible(const std::string& tag) const;

    // A full-screen page was closed: true when its ad ran its course.
    Engine::Event<bool> Closed;
    Engine::Event<> ExitConfirmed;
    Engine::Event<> ExitCancelled;
    Engine::Event<> PrivacyPolicyClosed;

    // The parts a player touches (tests tap them through the event system).
    Engine::Button* CloseButton() const;
    Engine::Button* ExitConfirmButton() const;
    Engine::Button* ExitCancelButton() const;
    Engine::Canvas* GetCanvas() const;
    Engine::Text* CountdownText() const;
    Engine::Text* HintText() const;
    Engine::UiImage* ProgressFill() const;

protected:
    AdOverlayView(const AdOverlayView& other) : Component(other) {}
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Parts;

    void Build();
    void Refresh();
    void OnClose();
    std::string Say(const char* key, const std::string& tokenName = {},
                    const std::string& tokenValue = {}) const;

    std::shared_ptr<Engine::Resources> mResources;
    std::shared_ptr<Engine::Localization> mTexts;
    std::shared_ptr<Parts> mParts;
    std::map<std::string, Engine::Ref<Engine::GameObject>> mNatives;
    EPage mPage = EPage::None;
    std::string mTag;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    int mShownSeconds = -1;
    Engine::ScopedConnection mCloseClicked;
    Engine::ScopedConnection mConfirmClicked;
    Engine::ScopedConnection mCancelClicked;
};

} // namespace DefaultNamespace
