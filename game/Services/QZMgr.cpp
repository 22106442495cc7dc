/*
 * Forwards static ad calls to the one installed manager, and answers "not ready" when there is
 * none. A rewarded video is stored in mVideos under a fresh id before the channel opens it, and
 * the completion brings back only that id. A direct answer, one queued by another thread and a
 * timeout all end in Settle, which removes the entry and then runs the callback. Pauses for the
 * quit dialog and for lost focus are held under separate reasons, so each must be released by the
 * path that matches it.
 */
#include "game/Services/QZMgr.h"

#include "engine/app/AppEvents.h"
#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/platform/InputState.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/Services/ChannelSettings.h"
#include "game/Services/IChannelAds.h"
#include "game/Services/IChannelPlatform.h"
#include "game/Services/IQuitDialog.h"
#include "game/Services/QzVideoStr.h"
#include "game/Session/TimeScaleController.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

namespace
{
// A handle, so a manager destroyed with its scene simply reads as gone.
Engine::Ref<QZMgr>& InstalledRef()
{
    // A function-local static is built on first use, so it does not depend on the initialization
    // order of other source files.
    static Engine::Ref<QZMgr> installed;
    return installed;
}

void WarnNoManager()
{
    static bool warned = false;
    if (!warned)
    {
        warned = true;
        Engine::Log::Warning("[QZMgr] No channel manager is installed; ads are never ready");
    }
}
} // namespace

void QZMgr::Inject(Engine::Injection& injection)
{
    injection.Get(mAds);
    injection.Get(mPlatform);
    injection.Get(mSettings);
    injection.Get(mTimeScale);
    // The optional services may be absent, so each use of them tests first. mSettings and
    // mTimeScale are used without a test and have to be bound.
    injection.Optional(mQuitDialog);
    injection.Optional(mInput);
    injection.Optional(mAppEvents);
    injection.Optional(mAudio);
}

QZMgr* QZMgr::Installed()
{
    return InstalledRef().Get();
}

bool QZMgr::IsOwner() const
{
    return Installed() == this;
}

void QZMgr::Awake()
{
    // Completions compare their thread with this id, so Awake has to run on the thread that runs
    // Update.
    mMainThread = std::this_thread::get_id();
    if (QZMgr* existing = Installed(); existing && existing != this)
    {
        // A reload of the scene that made the first one: two managers would
        // handle the back key twice.
        Engine::Log::Warning("[QZMgr] A channel manager already runs; this one stays inert");
        // Returning before the subscription keeps the inert manager from holding a second focus
        // pause.
        return;
    }
    InstalledRef() = Engine::Ref<QZMgr>(this);
    if (mAppEvents)
        mFocusChanged =
            mAppEvents->FocusChange.Subscribe([this](bool focused) { OnApplicationFocus(focused); });
}

void QZMgr::OnDestroy()
{
    mFocusChanged.Disconnect();
    // An inert manager stops here and leaves the installed one and its pauses alone.
    if (!IsOwner())
        return;
    InstalledRef() = nullptr;
    // The time scale controller is shared and can outlive this manager; a hold left behind would
    // keep the game paused.
    if (mShowQuitGame)
        mTimeScale->Release(EPauseReason::QuitDialog);
    if (!mFocused)
        mTimeScale->Release(EPauseReason::Focus);
    // Nobody waiting on a video is left hanging by a teardown. Uninstalled
    // first, so a callback that asks for the next video hears "not ready"
    // instead of queueing on a manager that is going.
    std::vector<PendingVideo> waiting = std::move(mVideos);
    // Emptied before the callbacks run, so an answer arriving during the loop finds no entry and
    // cannot run a callback twice.
    mVideos.clear();
    for (PendingVideo& video : waiting)
    {
        Engine::Log::Warning("[QZMgr] Rewarded video \"{}\" counts as not watched: the channel manager was "
                             "destroyed",
                             video.tag);
        if (video.callback)
            video.callback(false);
    }
}

int QZMgr::channel()
{
    if (QZMgr* manager = Installed())
        return manager->Channel();
    return QzChannel::common;
}

void QZMgr::CheckChannel()
{
    if (QZMgr* manager = Installed())
        manager->DoCheckChannel();
}

// Reports whether the channel has been looked up; it changes nothing.
bool QZMgr::setChannel()
{
    const QZMgr* manager = Installed();
    return manager && manager->mSetChannel;
}

bool QZMgr::showQuitGame()
{
    const QZMgr* manager = Installed();
    return manager && manager->mShowQuitGame;
}

void QZMgr::ShowAD(const std::string& adName)
{
    if (QZMgr* manager = Installed())
        manager->DoShowAD(adName);
    else
        WarnNoManager();
}

void QZMgr::ShowBanner()
{
    ShowAD(QzVideoStr::banner);
}

void QZMgr::HideBanner()
{
    if (QZMgr* manager = Installed(); manager && manager->mAds.IsValid())
        manager->mAds->CloseAd(QzVideoStr::banner);
}

bool QZMgr::IsADReady(const std::string& adName)
{
    if (QZMgr* manager = Installed())
        return manager->DoIsADReady(adName);
    WarnNoManager();
    return false;
}

void QZMgr::ShowRewardVideo(const std::string& adName, VideoCallback callback)
{
    if (QZMgr* manager = Installed())
    {
        manager->DoShowRewardVideo(adName, std::move(callback));
        return;
    }
    WarnNoManager();
    if (callback)
        callback(false);
}

void QZMgr::OnQuitDialogClosed()
{
    QZMgr* manager = Installed();
    // The flag pairs each release with one hold, so a repeated Cancel does nothing.
    if (!manager || !manager->mShowQuitGame)
        return;
    manager->mShowQuitGame = false;
    manager->mTimeScale->Release(EPauseReason::QuitDialog);
}

int QZMgr::Channel()
{
    // The name is looked up on first use and then cached; CheckChannel forces a new lookup.
    if (!mSetChannel)
        DoCheckChannel();
    return mChannel;
}

void QZMgr::DoCheckChannel()
{
    // An absent platform gives an empty name, which ends as common, as does a name without a
    // branch here, such as "taptap".
    const std::string name = mPlatform.IsValid() ? mPlatform->ChannelName() : std::string();
    if (name == "oppo")
        mChannel = QzChannel::oppo;
    else if (name == "vivo")
        mChannel = QzChannel::vivo;
    else if (name == "huawei")
        mChannel = QzChannel::huawei;
    else
        mChannel = QzChannel::common;
    mSetChannel = true;
}

void QZMgr::DoShowAD(const std::string& adName)
{
    if (IChannelAds* ads = mAds.Get())
        ads->OpenAd(adName, nullptr);
}

bool QZMgr::DoIsADReady(const std::string& adName)
{
    IChannelAds* ads = mAds.Get();
    return ads && ads->IsAdReady(adName);
}

void QZMgr::DoShowRewardVideo(const std::string& adName, VideoCallback callback)
{
    IChannelAds* ads = mAds.Get();
    // Nothing is queued in this case: the callback runs before ShowRewardVideo returns, and
    // callers must be ready for that.
    if (!ads || !ads->IsAdReady(adName))
    {
        Engine::Log::Info("没有视频 {}", adName);
        if (callback)
            callback(false);
        return;
    }
    const std::uint64_t id = mNextVideo++;
    // Stored before OpenAd because a channel may answer inside that call; stored afterwards, the
    // entry would miss its answer.
    mVideos.push_back({id, adName, std::move(callback), 0.0f});
    // Channels may answer late, twice, or from their own thread: the answer
    // only carries the request's id to the manager, which settles it once.
    ads->OpenAd(adName,
                [self = Engine::Ref<QZMgr>(this), id, mainThread = mMainThread, lock = mForeignLock,
                 foreign = mForeign](bool watched)
                {
                    if (std::this_thread::get_id() != mainThread)
                    {
                        // The lock and the queue are captured as shared pointers, so a late
                        // channel thread can use them even after the manager is gone. The manager
                        // itself is not touched from here.
                        const std::lock_guard guard(*lock);
                        foreign->push_back({id, watched});
                        return;
                    }
                    // An empty handle means the manager was destroyed, and OnDestroy has already
                    // answered the callback.
                    if (QZMgr* manager = self.Get())
                        manager->Answer(id, watched);
                });
}

void QZMgr::Answer(std::uint64_t id, bool watched)
{
    Settle(id, watched, nullptr);
}

void QZMgr::Settle(std::uint64_t id, bool watched, const char* how)
{
    const auto found = std::find_if(mVideos.begin(), mVideos.end(),
                                    [id](const PendingVideo& video) { return video.id == id; });
    if (found == mVideos.end())
    {
        Engine::Log::Warning(
            "[QZMgr] The channel answered a rewarded video that was already settled; ignored");
        return;
    }
    // Moved out and erased before the callback runs: the callback may request another video, and
    // that push_back could invalidate found.
    PendingVideo video = std::move(*found);
    mVideos.erase(found);
    // how is null for a channel's own answer, even a false one; the timeout passes its reason for
    // the log.
    if (how)
        Engine::Log::Warning("[QZMgr] Rewarded video \"{}\" counts as not watched: {}", video.tag, how);
    if (video.callback)
        video.callback(watched);
}

void QZMgr::Update()
{
    if (!IsOwner())
        return;
    // Drained before the timeout check, so an answer already queued wins over a timeout due in the
    // same frame.
    DrainForeignAnswers();
    TickUnanswered(GetWorld().GetTime().UnscaledDeltaTime());
    if (mInput && mInput->BackPressedThisFrame())
        OnBackKey();
}

void QZMgr::DrainForeignAnswers()
{
    std::vector<ForeignAnswer> answers;
    {
        const std::lock_guard guard(*mForeignLock);
        // Swapping keeps the lock short and lets the callbacks run outside it, so they never block
        // a channel thread that is queueing an answer.
        answers.swap(*mForeign);
    }
    for (const ForeignAnswer& answer : answers)
        Answer(answer.id, answer.watched);
}

void QZMgr::TickUnanswered(float seconds)
{
    if (mVideos.empty())
        return;
    // On a phone the ad is another activity: while it is up the game has no
    // focus. The desktop's ads are drawn in the game and say so themselves.
    const IChannelAds* ads = mAds.Get();
    // The count stands still here but is not reset: 3 seconds counted before an ad still count
    // after it.
    if (!mFocused || (ads && ads->IsShowingFullScreenAd()))
        return;
    const float timeout = mSettings->rewardedCallbackTimeout;
    // Ids are collected first because Settle erases from mVideos and its callback may add to it,
    // either of which would break the loop over it.
    std::vector<std::uint64_t> expired;
    for (PendingVideo& video : mVideos)
    {
        video.unanswered += seconds;
        // With a timeout of 5, an entry at 4.9 waits and one at 5.0 expires. The negated form also
        // expires entries when the timeout is NaN, instead of waiting forever.
        if (!(video.unanswered < timeout))
            expired.push_back(video.id);
    }
    for (const std::uint64_t id : expired)
        Settle(id, false, "the channel never answered");
}

void QZMgr::OnBackKey()
{
    // Requested on each handled back press, even when a quit dialog is already open.
    DoShowAD(QzVideoStr::exit_game);
    const int current = Channel();
    // Both conditions are needed: on huawei the game's own dialog opens even if the platform
    // reports an exit dialog.
    if (mPlatform.IsValid() && mPlatform->SupportsExitDialog() &&
        (current == QzChannel::oppo || current == QzChannel::vivo))
    {
        mPlatform->OpenExitDialog();
        return;
    }
    // The earlier press still holds its pause until OnQuitDialogClosed, so this one neither holds
    // again nor reopens the dialog.
    if (mShowQuitGame)
        return;
    IQuitDialog* dialog = mQuitDialog.Get();
    if (!dialog)
    {
        // Holding the game still with no dialog to dismiss would lock it.
        Engine::Log::Warning("[QZMgr] The back key has no quit dialog to open");
        return;
    }
    // The hold and the flag come before ShowQuit, so a dialog that closes at once still finds the
    // flag set and gives the pause back.
    mTimeScale->Hold(EPauseReason::QuitDialog);
    mShowQuitGame = true;
    dialog->ShowQuit();
}

void QZMgr::OnApplicationFocus(bool focused)
{
    // Repeated notifications are dropped to keep holds and releases paired. mFocused starts as
    // true, so an initial "focused" does nothing.
    if (focused == mFocused)
        return;
    mFocused = focused;
    if (focused)
    {
        mTimeScale->Release(EPauseReason::Focus);
        // An ad still on screen keeps its own sound pause.
        if (mAudio && !mTimeScale->IsHeld(EPauseReason::Advertisement))
            mAudio->ResumeAll();
    }
    else
    {
        // Focus has its own reason, so returning to the app does not lift a quit dialog's pause.
        mTimeScale->Hold(EPauseReason::Focus);
        if (mAudio)
            mAudio->PauseAll();
    }
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::QZMgr);
