#include "game/Screens/ReviveScreenController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ReviveSignal.h"

namespace DefaultNamespace
{

void ReviveScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "rvButton", rvButton);
    Engine::Field(visitor, "declineButton", declineButton);
    Engine::Field(visitor, "rvProgressView", rvProgressView);
}

void ReviveScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Get(tweens);
    injection.Get(settings);
    injection.Optional(mediator);
    injection.Optional(retryScreenController);
}

void ReviveScreenController::Awake()
{
    if (rvButton)
        mRvClicked = rvButton->onClick.Subscribe([this] { OnRvClicked(); });
    if (declineButton)
        mDeclineClicked = declineButton->onClick.Subscribe([this] { OnDeclineClicked(); });
}

Engine::Promise<> ReviveScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        *mDecided = false;
        *mRemaining = settings->reviveRvDuration;
        if (rvProgressView)
            rvProgressView->SetFillAmount(1.0f);
    }
    else
        StopCountdown();
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> ReviveScreenController::OnPostToggle(bool toggle, bool instantly)
{
    if (toggle && !*mDecided)
    {
        // Real time: the loss has slowed the game to a crawl.
        const float duration = settings->reviveRvDuration;
        *mCountdown = tweens
                          ->To<float>([this] { return *mRemaining; },
                                      [this, duration](const float& left)
                                      {
                                          *mRemaining = left;
                                          if (rvProgressView && duration > 0.0f)
                                              rvProgressView->SetFillAmount(left / duration);
                                      },
                                      0.0f, duration)
                          .SetEase(Engine::EEase::Linear)
                          .SetUnscaled()
                          .SetLink(Engine::ObjectTarget(*this))
                          .OnComplete([this] { HandOverToRetry(); });
    }
    return ScreenController::OnPostToggle(toggle, instantly);
}

void ReviveScreenController::StopCountdown()
{
    mCountdown->Kill();
}

void ReviveScreenController::OnRvClicked()
{
    if (!IsShowing() || IsAnimating() || *mDecided)
        return;
    *mDecided = true;
    StopCountdown();
    ToggleInteractable(false);
    if (!mediator)
    {
        HandOverToRetry();
        return;
    }
    Engine::Ref<ReviveScreenController> self(this);
    mediator->ShowRv(cVideoTag)
        .Then(
            [self]
            {
                if (self)
                    self->bus->Fire(ReviveSignal{});
            })
        .Catch(
            [self](const Engine::PromiseError& error)
            {
                Engine::Log::Info("Revive video: {}", error.Message());
                if (self)
                    self->HandOverToRetry();
            })
        .Done("ReviveScreenController");
}

void ReviveScreenController::OnDeclineClicked()
{
    if (!IsShowing() || IsAnimating() || *mDecided)
        return;
    *mDecided = true;
    StopCountdown();
    HandOverToRetry();
}

void ReviveScreenController::HandOverToRetry()
{
    *mDecided = true;
    Engine::Ref<RetryScreenController> retry = retryScreenController;
    Toggle(false)
        .Then(
            [retry]
            {
                if (!retry)
                    return Engine::Resolved();
                retry->SetTransitionFromRevive(true);
                return retry->Toggle(true);
            })
        .Done("ReviveScreenController");
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::ReviveScreenController);
