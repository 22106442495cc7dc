/*
 * Runs the bonus as a small state machine around one promise: Play opens the screen and bar,
 * StartSequence begins the timed phase, Update punches on taps and at intervals, and Finish ends
 * it. Each punch lands after a delay and spawns currency, while activeCurrencySemaphore counts the
 * punches still under way. If some remain when time is up, Update polls until the count reaches
 * zero before resolving the promise. The promise callbacks hold a Ref and test it, since the view
 * may be gone when they run.
 */
#include "game/Bonus/BonusSequenceView.h"

#include "game/Bonus/BonusController.h"
#include "game/Levels/FinishController.h"
#include "game/Levels/LevelController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Screens/BonusEarnScreenController.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/promise/PromiseCombinators.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace DefaultNamespace::Assets::Game::Scripts::Player
{

VL_REGISTER_COMPONENT(BonusSequenceView);

namespace
{
using LibraryOrlix::Miscellaneous::Controller::FeedbackController;
// The bonus punches are not one of the tuned feedback kinds.
constexpr int cFeedbackId = -1;
} // namespace

void BonusSequenceView::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Optional(inputController);
    injection.Optional(finishController);
    injection.Optional(humanPlayerController);
    injection.Optional(levelController);
    injection.Optional(feedbackController);
    injection.Optional(gameplayScreenController);
    injection.Optional(bonusController);
    injection.Optional(bonusEarnScreenController);
}

double BonusSequenceView::Now() const
{
    return GetWorld().GetTime().GameTime();
}

// The injected player wins over the level's own. With neither, Punch skips the animation but still
// lands its hit and awards currency.
HumanPlayerController* BonusSequenceView::Player() const
{
    if (HumanPlayerController* player = humanPlayerController.Get())
        return player;
    const LevelController* level = levelController.Get();
    return level ? level->GetHumanPlayerController() : nullptr;
}

Engine::Promise<> BonusSequenceView::Play()
{
    // A repeated call joins the sequence already begun and gets the same promise, without opening
    // the screen and bar again.
    if (hasSequence)
        return sequence;
    hasSequence = true;
    wasPlayed = true;
    Engine::Ref<BonusSequenceView> self(this);
    // A missing screen or HUD counts as already open, so the start waits only for what the level
    // has.
    Engine::Promise<> earn =
        bonusEarnScreenController ? bonusEarnScreenController->Toggle(true) : Engine::Resolved();
    Engine::Promise<> bar = gameplayScreenController
                                ? gameplayScreenController->SetFeverBarActivated(true, false)
                                : Engine::Resolved();
    Engine::All(earn, bar)
        .Then(
            [self]
            {
                if (self)
                    self->StartSequence();
            })
        .Catch(
            [self](const Engine::PromiseError& error)
            {
                // Without the bonus screen the punches can still be played
                // and their gems credited.
                Engine::Log::ErrorFrom("BonusSequenceView", "{}", error.what());
                if (self)
                    self->StartSequence();
            });
    return sequence;
}

void BonusSequenceView::StartSequence()
{
    // Play's success and failure paths both lead here, so a start is ignored while a sequence is
    // punching or draining.
    if (isPlaying || draining)
        return;
    isPlaying = true;
    // The fever is sampled once. The rest of the run is computed from this value and the elapsed
    // time, so points scored later do not change it.
    startFever = currentFever = bonusController ? bonusController->Value() : 0.0f;
    feverTimeElapsed = 0.0f;
    feverDuration = settings->feverSettings.DurationFor(startFever);
    // A finger already down when the bonus starts is not a tap.
    wasTouching = inputController && inputController->GetTouch();
    if (FinishController* finish = finishController.Get())
        finish->ShowTextHint(true);
    if (GameplayScreenController* hud = gameplayScreenController.Get())
        hud->PlayFeverBarPoundQuick();
    Punch(true);
}

void BonusSequenceView::Update()
{
    // Draining is tested first: no new punch can start in this state, so the count can only fall.
    if (draining)
    {
        if (activeCurrencySemaphore <= 0)
        {
            draining = false;
            sequence.Resolve();
        }
        return;
    }
    if (!isPlaying)
        return;
    const auto& fever = settings->feverSettings;
    // Evaluated before the clock advances, so the first frame is computed at elapsed time 0.
    currentFever = fever.FeverAt(startFever, feverDuration, feverTimeElapsed);
    feverTimeElapsed += GetWorld().GetTime().DeltaTime();
    // Taps are read off the device, not through the stick's touch filter:
    // the move screen and its stick are hidden for the bonus, so a filtered
    // touch would never begin.
    const bool touching = inputController && inputController->GetTouch();
    // Only the change from up to down counts, so a held finger gives one punch rather than one per
    // frame.
    if (touching && !wasTouching)
        OnTouchStarted();
    wasTouching = touching;
    // Taps set the same timestamp, so a tap postpones the next automatic punch: with an interval
    // of 0.5 and a tap at 2.0, it comes no sooner than 2.5.
    if (Now() - lastFeverPunchTime >= fever.AutomaticPunchInterval())
    {
        lastFeverPunchTime = Now();
        Punch(false);
    }
    if (GameplayScreenController* hud = gameplayScreenController.Get())
        hud->SetFeverProgress(currentFever);
    // Checked after this frame's punches, so one started in the last frame is already counted when
    // Finish looks at the semaphore.
    if (feverDuration - feverTimeElapsed <= 0.0f)
        Finish();
}

void BonusSequenceView::OnTouchStarted()
{
    if (!isPlaying)
        return;
    // Taps that come too soon after the last timed punch are dropped, not queued: with a minimum
    // of 0.2, taps at 1.0, 1.1 and 1.3 give two punches.
    if (Now() - lastFeverPunchTime >= settings->feverSettings.FeverPunchIntervalMin)
    {
        lastFeverPunchTime = Now();
        ++tappedPunches;
        Punch(true);
    }
}

void BonusSequenceView::Punch(bool withFeedback)
{
    if (HumanPlayerController* player = Player())
        player->PlayAlternatingQuickPunchAnimation();
    // Raised before the swing begins, so a Finish during the delay sees this punch as still
    // pending.
    ++activeCurrencySemaphore;
    ++punchesPerformed;
    const float delay = settings->feverSettings.FeverPunchIntervalMin;
    Engine::Ref<BonusSequenceView> self(this);
    Engine::Promise<> swing = delay > 0.0f ? PromiseTools::Duration(*this, delay, true) : Engine::Resolved();
    swing
        .Then(
            [self, withFeedback]
            {
                if (!self)
                    return Engine::Resolved();
                self->Hit(withFeedback);
                const int amount = self->settings->feverSettings.CurrencyPerPunch;
                self->currencyAwarded += amount;
                FinishController* finish = self->finishController.Get();
                // Returning the spawn's promise makes the next stage wait for it, so the punch
                // stays counted until its currency is done.
                return finish ? finish->SpawnCurrency(amount) : Engine::Resolved();
            })
        // The count comes down whatever happened to the punch: one that
        // failed must not keep the sequence waiting for good.
        .Then(
            [self]
            {
                if (self)
                    --self->activeCurrencySemaphore;
            })
        .Catch(
            [self](const Engine::PromiseError& error)
            {
                Engine::Log::ErrorFrom("BonusSequenceView", "A bonus punch failed: {}", error.what());
                // A failure skips the decrement above and lands here instead, so each punch lowers
                // the count once.
                if (self)
                    --self->activeCurrencySemaphore;
            });
}

void BonusSequenceView::Hit(bool withFeedback)
{
    FinishController* finish = finishController.Get();
    if (!finish)
        return;
    FeedbackController* feedback = withFeedback ? feedbackController.Get() : nullptr;
    // A finish that is not open yet is opened by the hit, with the heavier feedback; an open one
    // takes a light punch. Automatic punches leave feedback null and play neither haptics nor
    // shake.
    if (finish->IsOpen())
    {
        finish->PlayPunch();
        if (feedback)
            feedback->Feedback(*this, Engine::EHapticKind::LightImpact,
                               FeedbackController::CameraShakes::ShortLight, true, cFeedbackId);
    }
    else
    {
        finish->PlayOpen();
        if (feedback)
            feedback->Feedback(*this, Engine::EHapticKind::HeavyImpact,
                               FeedbackController::CameraShakes::Light, true, cFeedbackId);
    }
}

void BonusSequenceView::Finish()
{
    isPlaying = false;
    if (FinishController* finish = finishController.Get())
        finish->ShowTextHint(false);
    if (GameplayScreenController* hud = gameplayScreenController.Get())
        hud->SetFeverBarStopPounding();
    if (activeCurrencySemaphore <= 0)
    {
        sequence.Resolve();
        return;
    }
    draining = true;
}

// Only a sequence that was asked for and is still pending is rejected; one already settled keeps
// its outcome.
void BonusSequenceView::OnDestroy()
{
    // The level unloaded mid-bonus: the session's chain must hear of it
    // rather than wait for gems that will never land.
    if (hasSequence && sequence.IsPending())
        sequence.Reject("The level was unloaded during its bonus sequence");
}

} // namespace DefaultNamespace::Assets::Game::Scripts::Player
