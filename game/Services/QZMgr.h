#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Services/ChannelPackage.h"
#include "game/Services/QzChannel.h"
#include "game/Services/QzState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine
{
class AppEvents;
class AudioService;
class InputState;
} // namespace Engine

namespace DefaultNamespace
{

class IChannelAds;
class IChannelPlatform;
class IQuitDialog;
class TimeScaleController;
struct ChannelSettings;

// The channel ads manager: the one place the game asks the store channel
// for ads, banners and the exit dialog. Screens call it through its static
// surface (QZMgr::ShowAD("level_win")), which forwards to the manager that
// is installed now: the first one created; one made later (a scene reload)
// stays inert. With none installed nothing is ready and a rewarded video
// answers false.
//
// Every frame it handles the back key; it pauses the game and its sound
// while the app is in the background.
//
// ShowRewardVideo answers its callback exactly once and on the main
// thread, whatever the channel does: a second answer is ignored, an answer
// from another thread waits for the next frame, and a channel that never
// answers counts as "not watched" once rewardedCallbackTimeout real seconds
// have passed with the app in front and no full-screen ad on screen.
class QZMgr final : public Engine::Component
{
    VL_COMPONENT(QZMgr)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr bool cDisallowMultiple = true;
    using VideoCallback = std::function<void(bool)>;

    static constexpr bool commonPackage = ChannelPackage::cCommonPackage;
    static constexpr int showPlaque = 4;
    static constexpr int state = QzState::normal;

    QZMgr() = default;
    void Inject(Engine::Injection& injection) override;

    // The manager the static surface forwards to (null when none).
    static QZMgr* Installed();

    static int channel();
    static void CheckChannel();
    static bool setChannel();
    static bool showQuitGame();
    static void ShowAD(const std::string& adName);
    static void ShowBanner();
    static void HideBanner();
    static bool IsADReady(const std::string& adName);
    static void ShowRewardVideo(const std::string& adName, VideoCallback callback);
    // The game's quit dialog was dismissed with Cancel.
    static void OnQuitDialogClosed();

    // Called by the frame (Update) and by the app's focus notification.
    void OnApplicationFocus(bool focused);
    bool IsOwner() const;
    std::size_t PendingVideos() const { return mVideos.size(); }

protected:
    QZMgr(const QZMgr& other) : Component(other) {}
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingVideo
    {
        std::uint64_t id = 0;
        std::string tag;
        VideoCallback callback;
        float unanswered = 0.0f;
    };

    int Channel();
    void DoCheckChannel();
    void DoShowAD(const std::string& adName);
    bool DoIsADReady(const std::string& adName);
    void DoShowRewardVideo(const std::string& adName, VideoCallback callback);
    void Answer(std::uint64_t id, bool watched);
    void Settle(std::uint64_t id, bool watched, const char* how);
    void OnBackKey();
    void DrainForeignAnswers();
    void TickUnanswered(float seconds);

    Engine::Ref<IChannelAds> mAds;
    Engine::Ref<IChannelPlatform> mPlatform;
    Engine::Ref<IQuitDialog> mQuitDialog;
    std::shared_ptr<ChannelSettings> mSettings;
    std::shared_ptr<TimeScaleController> mTimeScale;
    std::shared_ptr<Engine::InputState> mInput;
    std::shared_ptr<Engine::AppEvents> mAppEvents;
    std::shared_ptr<Engine::AudioService> mAudio;

    int mChannel = QzChannel::common;
    bool mSetChannel = false;
    bool mShowQuitGame = false;
    bool mFocused = true;
    std::thread::id mMainThread;
    std::uint64_t mNextVideo = 1;
    std::vector<PendingVideo> mVideos;
    // Answers that arrived on another thread, delivered in Update.
    struct ForeignAnswer
    {
        std::uint64_t id;
        bool watched;
    };
    std::shared_ptr<std::mutex> mForeignLock = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<ForeignAnswer>> mForeign = std::make_shared<std::vector<ForeignAnswer>>();
    Engine::ScopedConnection mFocusChanged;
};

} // namespace DefaultNamespace
