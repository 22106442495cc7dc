/*
 * Runs the revive offer from its showing to either a revive or the retry screen. OnPreToggle hides
 * both nested screens, OnPostToggle brings in the video button and then starts the two timers, and
 * their Finish events lead to OnRvExpired and OnShowButtons. Update draws the ring from the
 * countdown timer. Expiry, a decline and an unwatched video meet in TransitionToRetryScreen, while
 * a watched video fires ReviveSignal. Asynchronous steps hold engine references and test them,
 * because the screen can go away between steps.
 */
#include "game/Screens/ReviveScreenController.h"

#include "game/Screens/RetryScreenController.h"
#include "game/Services/IChannelStatistics.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/Miscellaneous/Controller/Timer.h"
#include "library/Miscellaneous/View/ProgressView.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

using LibraryOrlix::Screens::Controller::ScreenController;

void ReviveScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "rvButton", rvButton);
    Engine::Field(visitor, "declineButton", declineButton);
    Engine::Field(visitor, "rvProgressView", rvProgressView);
    Engine::Field(visitor, "rvScreenController", rvScreenController);
    Engine::Field(visitor, "buttonScreenController", buttonScreenController);
}

void ReviveScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Get(settings);
    injection.Optional(mediator);
    injection.Optional(retryScreenController);
    injection.Optional(statistics);
    injection.Optional(timer);
    injection.Optional(delayShowButtonTimer);
}

void ReviveScreenController::Awake()
{
    if (rvButton)
        mRvClicked = rvButton->onClick.Subscribe([this] { OnRvClicked(); });
    if (declineButton)
        mDeclineClicked = declineButton->onClick.Subscribe([this] { OnDeclineClicked(); });
}

void ReviveScreenController::Start()
{
    // Subscribed once here; each showing merely stops, sets and replays the same timers.
    if (timer)
    {
        timer->SetScaledTime(false);
        mExpired = timer->Finish.Subscribe([this] { OnRvExpired(); });
    }
    if (delayShowButtonTimer)
    {
        delayShowButtonTimer->SetScaledTime(false);
        mShowButtons = delayShowButtonTimer->Finish.Subscribe([this] { OnShowButtons(); });
    }
}

void ReviveScreenController::OnEnable()
{
    SendStatistics("onVideoShow");
}

void ReviveScreenController::SendStatistics(const char* event)
{
    // The tag is sent with a prefix, giving "gf_AD_revive_video".
    if (statistics)
        statistics->TJCustomEvent(event, std::string("gf_AD_") + cVideoTag);
}

float ReviveScreenController::Remaining() const
{
    const float duration = settings ? settings->reviveRvDuration : 0.0f;
    // Reports the full duration whenever the countdown is not playing, which covers both before
    // the start and after a stop. While it plays, a duration of 5 with 2 elapsed gives 3.
    if (!timer || !timer->IsPlaying())
        return duration;
    return std::max(0.0f, duration - timer->CurrentTime());
}

void ReviveScreenController::Update()
{
    if (!timer || !timer->IsPlaying() || !rvProgressView)
        return;
    const float duration = settings->reviveRvDuration;
    // The timer counts up and the ring empties: 2 of 5 seconds elapsed gives 1 - 0.4 = 0.6. A zero
    // duration gives an empty ring instead of a division by zero, and the clamp below absorbs a
    // last frame that overshoots.
    const float left = duration > 0.0f ? 1.0f - timer->CurrentTime() / duration : 0.0f;
    rvProgressView->UpdateProgress(std::clamp(left, 0.0f, 1.0f), true, false).Done("ReviveScreenController");
}

Engine::Promise<> ReviveScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        if (rvProgressView)
            rvProgressView->UpdateProgress(1.0f, true, false).Done("ReviveScreenController");
        // Both nested screens are put away at once, so that they can come in on their own later:
        // the video button in OnPostToggle, the decline button when its delay ends.
        if (buttonScreenController)
            buttonScreenController->Toggle(false, true).Done("ReviveScreenController");
        if (rvScreenController)
            rvScreenController->Toggle(false, true).Done("ReviveScreenController");
        return ScreenController::OnPreToggle(toggle, instantly);
    }
    // Timers stop before anything is animated away, or the countdown could run out during the hide
    // and start a handover.
    if (timer)
        timer->Stop();
    if (delayShowButtonTimer)
        delayShowButtonTimer->Stop();
    // An instant hide cannot wait for the nested screens' animations; the next showing puts them
    // away itself.
    if (instantly)
        return ScreenController::OnPreToggle(toggle, instantly);
    Engine::Ref<ReviveScreenController> self(this);
    Engine::Ref<ScreenController> buttons = buttonScreenController;
    Engine::Ref<ScreenController> rv = rvScreenController;
    // Hides in sequence: decline button, video button, then this screen's own step. A nested
    // screen that is not set counts as already hidden.
    return (buttons ? buttons->Toggle(false) : Engine::Resolved())
        .Then([rv] { return rv ? rv->Toggle(false) : Engine::Resolved(); })
        .Then([self, toggle, instantly]
              { return self ? self->ScreenController::OnPreToggle(toggle, instantly) : Engine::Resolved(); });
}

Engine::Promise<> ReviveScreenController::OnPostToggle(bool toggle, bool instantly)
{
    if (!toggle)
        return ScreenController::OnPostToggle(toggle, instantly);
    Engine::Ref<ReviveScreenController> self(this);
    Engine::Ref<ScreenController> rv = rvScreenController;
    // The timers start only after the video button has come in, so its animation does not eat into
    // the offer's time.
    return (rv ? rv->Toggle(true) : Engine::Resolved())
        .Then(
            [self]
            {
                if (!self)
                    return;
                if (self->timer)
                {
                    self->timer->Stop();
                    self->timer->SetDuration(self->settings->reviveRvDuration);
                    // Play is not returned to the chain; otherwise the toggle would not complete
                    // until the ring had run out.
                    self->timer->Play().Done("ReviveScreenController");
                }
                if (self->delayShowButtonTimer)
                {
                    self->delayShowButtonTimer->Stop();
                    self->delayShowButtonTimer->SetDuration(self->settings->reviveShowNoThanksDelay);
                    self->delayShowButtonTimer->Play().Done("ReviveScreenController");
                }
            })
        .Then(
            [self, toggle, instantly]
            { return self ? self->ScreenController::OnPostToggle(toggle, instantly) : Engine::Resolved(); });
}

void ReviveScreenController::OnRvExpired()
{
    TransitionToRetryScreen();
}

void ReviveScreenController::OnShowButtons()
{
    if (buttonScreenController)
        buttonScreenController->Toggle(true).Done("ReviveScreenController");
}

void ReviveScreenController::OnRevive()
{
    bus->Fire(ReviveSignal{});
}

void ReviveScreenController::OnRvClicked()
{
    if (!IsShowing() || IsAnimating() || !IsInteractable())
        return;
    SendStatistics("onVideoPlay");
    // Stopped before the video starts: the ring must not hand over to the
    // retry screen while the player is watching.
    if (timer)
        timer->Stop();
    if (delayShowButtonTimer)
        delayShowButtonTimer->Stop();
    // Locks the screen for the length of the video, so the check at the top turns away a second
    // tap.
    ToggleInteractable(false);
    Engine::Ref<ReviveScreenController> self(this);
    // Catch turns a rejection into a normal continuation, so the steps after it run either way.
    // This flag tells the last step which way it went, and it is shared because the callbacks
    // outlive this call.
    auto cancelled = std::make_shared<bool>(false);
    // With no mediator the promise is rejected at once and takes the same path as a video not
    // watched, ending at the retry screen.
    Engine::Promise<> video =
        mediator ? mediator->ShowRv(cVideoTag) : Engine::Rejected("No mediator to play the revive video");
    video
        .Catch(
            [cancelled](const Engine::PromiseError& error)
            {
                *cancelled = true;
                Engine::Log::Info("Revive video: {}", error.Message());
            })
        .Then(
            [self]
            {
                ScreenController* rv = self ? self->rvScreenController.Get() : nullptr;
                return rv ? rv->Toggle(false) : Engine::Resolved();
            })
        .Then(
            [self, cancelled]
            {
                if (!self)
                    return;
                if (*cancelled)
                    self->TransitionToRetryScreen();
                else
                    self->OnRevive();
            })
        .Done("ReviveScreenController");
}

void ReviveScreenController::OnDeclineClicked()
{
    if (!IsShowing() || IsAnimating() || !IsInteractable())
        return;
    if (timer)
        timer->Stop();
    QZMgr::ShowAD(cDeclineAd);
    TransitionToRetryScreen();
}

void ReviveScreenController::TransitionToRetryScreen()
{
    if (timer)
        timer->Stop();
    // When the ring runs out, the delay timer may still be going, and the decline button would
    // then come in during the handover.
    if (delayShowButtonTimer)
        delayShowButtonTimer->Stop();
    ToggleInteractable(false);
    Engine::Ref<ReviveScreenController> self(this);
    Engine::Ref<RetryScreenController> retry = retryScreenController;
    // Must come before the retry screen is toggled on, since its OnPreToggle reads the flag to
    // pick the starting words.
    if (retry)
        retry->SetTransitionFromRevive(true);
    // The video button animates out first. Then this screen goes and the retry screen comes up,
    // both instantly, so the cut falls between two matching looks and the morph starts from there.
    Engine::Ref<ScreenController> rv = rvScreenController;
    (rv ? rv->Toggle(false) : Engine::Resolved())
        .Then([self] { return self ? self->Toggle(false, true) : Engine::Resolved(); })
        .Then([retry] { return retry ? retry->Toggle(true, true) : Engine::Resolved(); })
        .Done("ReviveScreenController");
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::ReviveScreenController);
