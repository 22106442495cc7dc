/*
 * Drives a play session from the first menu through playing, winning, losing, reviving, retrying
 * and continuing. Start subscribes the handlers to the bus, and each handler launches a promise
 * chain whose steps toggle screens, wait, and load or unload levels; a failed step skips to the
 * chain's Catch or to Done. currentLevel is the state the chains share: it decides which finish
 * signal counts and where the next level and the camera go. Steps run long after the tap that
 * began them, so they hold Refs that can turn empty instead of bare pointers. The time scale is
 * shared too: a loss slows it, and a revive or a fresh load brings it back.
 */
#include "game/Session/GameController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/Platform.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/Camera/CameraController.h"
#include "game/Currency/BonusCoinTarget.h"
#include "game/Currency/CurrencyCounterScreenElementController.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Debug/DebugOptions.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Screens/BonusEarnScreenController.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/MoveScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Screens/WorldProgressScreen.h"
#include "game/Screens/WorldWinScreenController.h"
#include "game/Services/IChannelStatistics.h"
#include "game/Services/QZMgr.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/Session/Signals/PlaySignal.h"
#include "game/Session/Signals/RetrySignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "game/Session/TimeScaleController.h"
#include "game/World/SkyboxView.h"
#include "game/World/WorldController.h"
#include "game/World/WorldStylingController.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"
#include "library/Miscellaneous/PromiseTools.h"

// After the tween headers: its Sequence() would hide the tween class.
#include "engine/promise/PromiseCombinators.h"

#include <glm/gtc/quaternion.hpp>

namespace DefaultNamespace
{

namespace
{
constexpr const char* cSender = "GameController";
// The speed a lost level slows down to: one twentieth, so one second of game time lasts 20 real
// seconds.
constexpr float cLossTimeScale = 0.05f;
// A flow overtaken by the end of the main scene (a quit, the clear-all
// reload) stops with this instead of waiting on a dying controller.
constexpr const char* cSessionEnded = "The session ended while a flow was waiting";
} // namespace

using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;

// What is fetched with Get is used below without a null test; what is fetched with Optional is
// tested at each use or handed to Toggle, which copes with null. Changing a line from Get to
// Optional means adding those tests wherever the member is used.
void GameController::Inject(Engine::Injection& injection)
{
    // Screens are optional so that a main scene missing one still starts:
    // the flows that need it stop with a message naming it (see Start).
    injection.Optional(reviveScreenController);
    injection.Optional(gameplayScreenController);
    injection.Optional(moveScreenController);
    injection.Get(levelManagementController);
    injection.Get(bus);
    injection.Optional(levelWinScreenController);
    injection.Optional(cameraController);
    injection.Get(settings);
    injection.Optional(fadeScreenController, "FadeScreen");
    injection.Optional(mainScreenController);
    injection.Optional(currencyScreenController, "CurrencyScreen");
    injection.Optional(currencyView);
    injection.Get(dataModel);
    injection.Get(worldController);
    injection.Optional(worldProgressScreen);
    injection.Optional(worldWinScreenController);
    injection.Optional(retryScreenController);
    injection.Optional(feedbackController);
    injection.Optional(bonusEarnScreenController);
    injection.Optional(currencyEarnView);
    injection.Optional(bonusCoinTarget);
    injection.Get(timeScale);
    injection.Optional(statistics);
    injection.Get(tweens);
    injection.Optional(scenes);
    injection.Optional(console);
    injection.Optional(debugOptions);
    injection.Optional(skyboxView);
}

// Logs one error per absent screen and lets the start go on. The table is kept by hand: a new
// screen that a flow depends on needs its own row, or its absence shows up only when that flow
// stops.
void GameController::ReportMissingScreens() const
{
    const std::pair<const char*, bool> screens[] = {
        {"MainScreenController", mainScreenController.IsValid()},
        {"GameplayScreenController", gameplayScreenController.IsValid()},
        {"MoveScreenController", moveScreenController.IsValid()},
        {"LevelWinScreenController", levelWinScreenController.IsValid()},
        {"WorldWinScreenController", worldWinScreenController.IsValid()},
        {"BonusEarnScreenController", bonusEarnScreenController.IsValid()},
        {"WorldProgressScreen", worldProgressScreen.IsValid()},
        {"RetryScreenController", retryScreenController.IsValid()},
        {"ReviveScreenController", reviveScreenController.IsValid()},
        {"the fade screen (FadeScreen)", fadeScreenController.IsValid()},
        {"the currency screen (CurrencyScreen)", currencyScreenController.IsValid()},
        {"SkyboxView (the sky, skyline and water)", skyboxView.IsValid()},
    };
    for (const auto& [name, present] : screens)
        if (!present)
            Engine::Log::Forced(Engine::Log::ELevel::Error,
                                std::string("[GameController] The main scene has no ") + name +
                                    "; the flows that show it stop there");
}

// Turns a null screen into a rejected promise, so callers can pass the result of Get() unchecked
// and a missing screen ends the chain at that step. Where a screen may be absent without stopping
// the flow, the caller gives this promise its own Done instead of returning it.
Engine::Promise<> GameController::Toggle(Screen* screen, bool show, bool instantly)
{
    if (!screen)
        return Engine::Rejected("A screen the session needs is missing from the main scene");
    return screen->Toggle(show, instantly, 1.0f);
}

// The offset corrects for a counter that has already moved. A win is reported after IncreaseLevel,
// so with the counter at 8 the finished level is Progression(-1), which gives "7". A start or a
// loss leaves the counter alone and uses no offset.
std::string GameController::Progression(int offset) const
{
    return std::to_string(levelManagementController->LevelProgression() + offset);
}

// Handlers are subscribed first, then the screens get their opening state, and last the level
// loads behind the fade screen. The chain lifts the fade one frame after the load has settled and
// then shows the main screen.
void GameController::Start()
{
    AbstractGameController::Start();
    ReportMissingScreens();
    AddDebugPage();
    mSignals.emplace_back(
        bus->Subscribe<LevelFinishedSignal>([this](const LevelFinishedSignal& s) { OnLevelFinished(s); }));
    mSignals.emplace_back(bus->Subscribe<RetrySignal>([this] { OnRetryClicked(); }));
    mSignals.emplace_back(bus->Subscribe<ContinueSignal>([this] { OnContinueClicked(); }));
    mSignals.emplace_back(bus->Subscribe<PlaySignal>([this] { OnPlayClicked(); }));
    mSignals.emplace_back(bus->Subscribe<ReviveSignal>([this] { OnRevive(); }));

    if (currencyView)
        currencyView->SetAmount(dataModel->Currency());
    if (skyboxView && cameraController)
        skyboxView->SetTarget(&cameraController->Owner());
    Toggle(moveScreenController.Get(), false, true);
    if (feedbackController)
        feedbackController->SetIsHapticEnabled(dataModel->IsHapticEnabled());

    Engine::Ref<GameController> self(this);
    // The Catch stands before the later steps on purpose of order: once it has logged the error
    // the chain counts as recovered, so the fade still lifts and the menu appears. currentLevel is
    // then empty, which is the case OnPlayClicked turns away.
    LoadLevelInstantly()
        .Catch(
            [](const Engine::PromiseError& error)
            {
                // The menu still comes up: a player can quit, a developer
                // sees why nothing can be played.
                Engine::Log::Error("[GameController] No level could be loaded: {}", error.Message());
            })
        .Then(
            [self]
            {
                if (!self)
                    throw Engine::PromiseError(cSessionEnded);
                return self->WaitFrames(1);
            })
        .Then([self]
              { return self ? self->Toggle(self->fadeScreenController.Get(), false) : Engine::Resolved(); })
        .Then(
            [self]
            {
                // The currency screen runs beside the chain with its own Done. If it is absent,
                // that error is logged separately and the main screen still opens.
                self->Toggle(self->currencyScreenController.Get(), true).Done(cSender);
                return self->TryStartGame();
            })
        .Done(cSender);
}

void GameController::OnDestroy()
{
    // The page's action calls into this controller: it must not outlive it.
    if (console && *mDebugPage)
        console->RemovePage(**mDebugPage);
    mDebugPage->reset();
    mDebugClear->Disconnect();
    // The signal handlers capture a bare `this` with no Ref to test, so the subscriptions have to
    // be dropped before the controller is gone.
    mSignals.clear();
    // The tween's callbacks use a bare pointer to the time scale controller at each step, so it
    // must not keep running after the session has ended.
    mTimeScaleTween->Kill();
}

// Unlike Toggle, this quietly does nothing without a move screen, so it cannot stop a chain.
void GameController::SetJoystickGraphicEnabled(bool enabled, bool instantly)
{
    if (MoveScreenController* move = moveScreenController.Get())
        move->SetJoystickGraphicEnabled(enabled, instantly);
}

void GameController::AddDebugPage()
{
    // The developer options page carries the clear-all of this build; the
    // session's own page stands in where the scene has none.
    if (debugOptions)
    {
        Engine::Ref<GameController> self(this);
        *mDebugClear = debugOptions->Clear.Subscribe(
            [self]
            {
                if (self)
                    self->ClearAll();
            });
        return;
    }
    // Reached only when the scene has no developer options page. Outside a development host, or
    // without a console, no page is made and mDebugPage stays empty, which OnDestroy checks before
    // removing it.
    if (!Engine::Platform::IsDevelopmentHost() || !console)
        return;
    *mDebugPage = std::make_shared<Engine::DebugPage>("Session");
    Engine::Ref<GameController> self(this);
    (*mDebugPage)
        ->AddAction("Data", "ClearAllData",
                    [self]
                    {
                        if (self)
                            self->ClearAll();
                    });
    console->AddPage(*mDebugPage);
}

// Both stores are emptied before the scene is loaded, so the session that starts next reads the
// cleared values. Without a scene manager the data is still cleared, but the running scene stays.
void GameController::ClearAll()
{
    levelManagementController->Clear();
    dataModel->Clear();
    if (scenes)
        scenes->LoadScene(0, Engine::ELoadMode::Single);
}

// Tries the current level and, on failure, moves the stored index on by one and calls itself
// again. attemptsLeft counts the first try too: with 3 and a stored index of 4, it tries 4, 5 and
// 6, and a third failure is passed to the caller with the index left at 6.
Engine::Promise<GameController::LevelRef> GameController::LoadCurrentLevelSkippingMissing(int attemptsLeft)
{
    Engine::Ref<GameController> self(this);
    return levelManagementController->LoadCurrentLevel<LevelController>().Catch(
        [self, attemptsLeft](const Engine::PromiseError& error) -> Engine::Promise<LevelRef>
        {
            // A load cancelled because the game is closing (or the main
            // scene reloading) is no broken level: skipping it would store
            // a later level as the player's.
            const bool cancelled = error.Message().find("cancelled") != std::string::npos;
            // The Ref is tested first because the next test reads through it. A cancelled load is
            // recognised by the word "cancelled" in its message alone, so rewording that error
            // would make a cancelled load count as a broken level.
            if (!self || self->IsDestroyPending() || cancelled || attemptsLeft <= 1)
                return Engine::Rejected<LevelRef>(error);
            auto& levels = *self->levelManagementController;
            Engine::Log::Error("[GameController] Skipping the level at index {}: {}", levels.LevelIndex(),
                               error.Message());
            levels.SetLevelIndex(levels.LevelIndex() + 1);
            return self->LoadCurrentLevelSkippingMissing(attemptsLeft - 1);
        });
}

// Used for the first load and for a retry. It resolves once the new level is in currentLevel and
// the camera has its menu view, and rejects when no level could be loaded.
Engine::Promise<> GameController::LoadLevelInstantly()
{
    // A retry arrives here after a loss has slowed the game, so normal speed is restored before
    // the new level loads.
    timeScale->SetScale(1.0f);
    Engine::Ref<GameController> self(this);
    return LoadCurrentLevelSkippingMissing(cMaxLevelSkips)
        .Then(
            [self](const LevelRef& loaded)
            {
                if (!self || !loaded)
                    throw Engine::PromiseError("The session ended while its level loaded");
                // A level still standing hands its position to the new one, which then takes its
                // place. One that is already being destroyed is ignored, and the new level keeps
                // the position it was loaded with.
                if (LevelController* current = self->currentLevel.Get();
                    current && !current->IsDestroyPending())
                    loaded->transform().SetPosition(current->transform().Position());
                self->currentLevel = loaded;
                self->ApplySky(loaded.Get(), true);
                // Lets a frame pass before the next step reads the player's position for the
                // camera.
                return self->WaitFrames(1);
            })
        .Then(
            [self]
            {
                if (!self)
                    return;
                LevelController* level = self->currentLevel.Get();
                CameraController* camera = self->cameraController.Get();
                HumanPlayerController* player = level ? level->GetHumanPlayerController() : nullptr;
                if (!camera)
                    return;
                const glm::vec3 at =
                    player ? player->GetTransform().Position() : level->transform().Position();
                // The offset is added to the player's position, or to the level's root when there
                // is no player; the angle replaces the camera's old one. With a player at (0, 0,
                // 10) and an offset of (0, 5, -8), the camera stands at (0, 5, 2).
                camera->GetTransform().SetPosition(at + self->settings->mainMenuCameraOffset);
                camera->GetTransform().SetEulerAngles(self->settings->mainMenuCameraAngle);
            });
}

Engine::Promise<> GameController::TryStartGame()
{
    if (dataModel->IsFirstLaunch())
        dataModel->SetIsFirstLaunch(false);
    return Toggle(mainScreenController.Get(), true);
}

void GameController::OnPlayClicked()
{
    // The menu also comes up when the first load failed, so Play can be tapped with nothing to
    // play. Returning here keeps the screens as they are and reports no level start to the
    // statistics.
    if (!currentLevel)
    {
        Engine::Log::Error("[GameController] Play was asked for with no level loaded");
        return;
    }
    Play().Done(cSender);
    if (statistics)
        statistics->StartLevel(Progression());
}

// Each step waits for the one before: the menu leaves, the gameplay screen comes in, the joystick
// graphic appears, and only then does the level start. The move screen goes up at once but with
// its graphic hidden, so no joystick shows over the menu.
Engine::Promise<> GameController::Play()
{
    Engine::Ref<GameController> self(this);
    SetJoystickGraphicEnabled(false, true);
    return Toggle(moveScreenController.Get(), true, true)
        .Then([self] { return self->Toggle(self->mainScreenController.Get(), false); })
        .Then([self] { return self->Toggle(self->gameplayScreenController.Get(), true); })
        .Then([self] { self->SetJoystickGraphicEnabled(true, false); })
        .Then(
            [self]
            {
                LevelController* level = self->currentLevel.Get();
                if (!level)
                    throw Engine::PromiseError("The level was unloaded before it could start");
                level->StartLevel();
            });
}

Engine::Promise<> GameController::WaitFrames(int frames)
{
    if (IsDestroyPending())
        return Engine::Rejected(cSessionEnded);
    return PromiseTools::WaitFrames(*this, frames);
}

Engine::Promise<> GameController::WaitUntilIdle(std::vector<Screen*> screens)
{
    // The pointers become Refs because a screen can be destroyed during the wait. An empty Ref
    // counts as idle, so callers may list screens the scene lacks, and a screen that dies midway
    // does not hold the chain forever.
    std::vector<Engine::Ref<Screen>> refs;
    for (Screen* screen : screens)
        refs.emplace_back(screen);
    if (IsDestroyPending())
        return Engine::Rejected(cSessionEnded);
    return PromiseTools::WaitUntil(*this,
                                   [refs]
                                   {
                                       for (const Engine::Ref<Screen>& screen : refs)
                                           if (screen && screen->IsAnimating())
                                               return false;
                                       return true;
                                   });
}

// Splits into two flows. A win moves the counters on and saves at once, then plays the animations
// up to the win screen. A loss leaves the counters alone, hides the controls, slows time and shows
// the level's fail screen.
void GameController::OnLevelFinished(const LevelFinishedSignal& signal)
{
    LevelRef level = currentLevel;
    // The signal carries the base type, so the level in play is cast to it before the addresses
    // are compared. With no level in play, every finish is ignored.
    if (!level || signal.Level().Get() !=
                      static_cast<LibraryOrlix::LevelManagement::Model::AbstractLevel*>(level.Get()))
    {
        // A level that is not the one in play (the old one of a continue)
        // has nothing to tell the session.
        Engine::Log::Warning("[GameController] A level that is not in play finished; ignored");
        return;
    }
    Engine::Ref<GameController> self(this);
    // The level can end while these screens are still coming in, and a toggle during an animation
    // would be refused. Both outcomes hang their first hide on this wait.
    Engine::Promise<> idle = WaitUntilIdle({moveScreenController.Get(), gameplayScreenController.Get()});
    const int score = level->CurrencyAwarded();
    if (signal.Success())
    {
        // Must be read before IncreaseLevel and IncreaseProgress: they move the counters to the
        // next level, and the answer would then be about that one. The world win screen is set up
        // before them for the same reason.
        const bool worldCompleted = worldController->IsLastLevelOfWorld();
        if (worldCompleted && worldWinScreenController)
            worldWinScreenController->SetToCurrent();
        levelManagementController->IncreaseLevel();
        worldController->IncreaseProgress();
        // The level counters are already stored; the world counters must not
        // fall out of step with them if the game dies before the next pause.
        dataModel->Save();
        idle.Then([self] { return self->Toggle(self->moveScreenController.Get(), false); })
            .Then([level] { return level ? level->PlayMoveToFinishAnimation() : Engine::Resolved(); })
            .Then([level] { return level ? level->PlayEndSequence() : Engine::Resolved(); })
            .Then([self, level, worldCompleted] { return self->RewardStep(level, worldCompleted); })
            .Catch(
                [self, worldCompleted](const Engine::PromiseError& error)
                {
                    // The counters have moved on: without a win screen there
                    // would be no way to the next level.
                    if (self)
                        self->ShowWinScreenAfterFailure(worldCompleted);
                    // Thrown again so that the error still reaches Done after the fallback has
                    // been started.
                    throw error;
                })
            .Done(cSender);
        if (statistics)
            statistics->FinishLevel(Progression(-1), std::to_string(score));
        return;
    }
    idle.Then(
            [self]
            {
                return Engine::All(self->Toggle(self->moveScreenController.Get(), false),
                                   self->Toggle(self->gameplayScreenController.Get(), false));
            })
        .Done(cSender);
    // Runs beside the hiding of the screens above. The fail screen follows once the slowdown has
    // completed, one real second later, and a level that supplies none makes Toggle reject, which
    // ends in Done.
    TweenTimeScale(cLossTimeScale, 1.0f,
                   [self, level]
                   {
                       if (!self || !level)
                           return;
                       Screen* fail = level->GetFailScreen();
                       self->Toggle(fail, true).Done(cSender);
                   });
    if (statistics)
        statistics->FailLevel(Progression(), std::to_string(score));
}

// The tail of a win: both play screens leave together, the level's finish animation plays, a pause
// of 1.5 seconds follows, the earned currency is presented, and the win screen opens. A rejection
// here leads OnLevelFinished to ShowWinScreenAfterFailure.
Engine::Promise<> GameController::RewardStep(LevelRef level, bool worldCompleted)
{
    Engine::Ref<GameController> self(this);
    return Engine::All(Toggle(moveScreenController.Get(), false),
                       Toggle(gameplayScreenController.Get(), false))
        .Then([level] { return level ? level->PlayFinishAnimation() : Engine::Resolved(); })
        .Then(
            [self]
            {
                return self->IsDestroyPending() ? Engine::Rejected(cSessionEnded)
                                                : PromiseTools::Duration(*self, 1.5f, true);
            })
        .Then(
            [self, level, worldCompleted]
            {
                auto* counter =
                    self->levelWinScreenController
                        ? self->levelWinScreenController->currencyCounterScreenElementController.Get()
                        : nullptr;
                // Without a bonus sequence the counter is switched off and the bonus earn screen
                // moves the currency to the middle. If that screen is absent, the step is passed
                // over and the win screen still opens.
                if (!level || !level->BonusSequenceWasPlayed())
                {
                    if (counter)
                        counter->SetIsActive(false);
                    return self->bonusEarnScreenController
                               ? self->bonusEarnScreenController->AnimateCurrencyToMiddle()
                               : Engine::Resolved();
                }
                // The earned amount flies to the currency display once. For a completed world it
                // does so here; otherwise the counter is switched on and OnContinueClicked plays
                // the flight when the player moves on.
                if (worldCompleted)
                {
                    if (self->currencyEarnView && self->bonusCoinTarget)
                        self->currencyEarnView->PlayFromScreenPosition(
                            level->CurrencyAwarded(), self->bonusCoinTarget->GetTransform().Position());
                }
                else if (counter)
                    counter->SetIsActive(true);
                // Here an absent bonus earn screen does reject, so the win screen then comes from
                // the fallback and not from the next step.
                return self->Toggle(self->bonusEarnScreenController.Get(), false);
            })
        .Then(
            [self, worldCompleted]
            {
                Screen* win = worldCompleted ? static_cast<Screen*>(self->worldWinScreenController.Get())
                                             : static_cast<Screen*>(self->levelWinScreenController.Get());
                return self->Toggle(win, true);
            });
}

// Started from a Catch, so the screens may be in whatever state the failed step left them. It
// waits until none of them is animating, hides the three others instantly, each with its own Done
// so that one failure does not block the rest, and then shows the win screen.
void GameController::ShowWinScreenAfterFailure(bool worldCompleted)
{
    Screen* win = worldCompleted ? static_cast<Screen*>(worldWinScreenController.Get())
                                 : static_cast<Screen*>(levelWinScreenController.Get());
    Engine::Ref<GameController> self(this);
    Engine::Ref<Screen> shown(win);
    WaitUntilIdle(
        {moveScreenController.Get(), gameplayScreenController.Get(), bonusEarnScreenController.Get(), win})
        .Then(
            [self, shown]
            {
                if (!self)
                    return Engine::Resolved();
                self->Toggle(self->moveScreenController.Get(), false, true).Done(cSender);
                self->Toggle(self->gameplayScreenController.Get(), false, true).Done(cSender);
                self->Toggle(self->bonusEarnScreenController.Get(), false, true).Done(cSender);
                return self->Toggle(shown.Get(), true, true);
            })
        .Done(cSender);
}

// Moves the scale from its present value to `to`. It runs on unscaled time, since otherwise it
// would be slowed by the very value it changes: at a scale of 0.05, a 0.2 second tween would begin
// at a pace that needs 4 seconds. `completed` may be null.
void GameController::TweenTimeScale(float to, float duration, std::function<void()> completed)
{
    // One tween drives the scale at a time. Without this, a quick revive would have its rise to 1
    // fighting the loss's fall to 0.05.
    mTimeScaleTween->Kill();
    TimeScaleController* owner = timeScale.get();
    *mTimeScaleTween = tweens
                           ->To<float>([owner] { return owner->Scale(); },
                                       [owner](const float& scale) { owner->SetScale(scale); }, to, duration)
                           .SetUnscaled();
    if (completed)
        mTimeScaleTween->OnComplete(std::move(completed));
}

void GameController::OnRevive()
{
    Engine::Ref<GameController> self(this);
    SetJoystickGraphicEnabled(false, true);
    Toggle(moveScreenController.Get(), true, true).Done(cSender);
    // The level is fixed at the moment of the tap, so the revive goes to the level that was lost.
    // If it is unloaded in the meantime, the step below throws and the joystick graphic stays
    // hidden.
    LevelRef level = currentLevel;
    // The rise back to normal speed takes 0.2 seconds and is not waited for; the gameplay screen
    // returns while time picks up. The player is revived only after that screen is in.
    Toggle(reviveScreenController.Get(), false)
        .Then([self] { self->TweenTimeScale(1.0f, 0.2f, nullptr); })
        // The loss hid the HUD in slowed time; a quick revive can come back
        // before that hide is over, and showing it then would be refused.
        .Then([self] { return self->WaitUntilIdle({self->gameplayScreenController.Get()}); })
        .Then([self] { return self->Toggle(self->gameplayScreenController.Get(), true); })
        .Then(
            [level]
            {
                if (!level)
                    throw Engine::PromiseError("The level was unloaded before its player could be revived");
                return level->RevivePlayer();
            })
        .Then([self] { self->SetJoystickGraphicEnabled(true, false); })
        .Done(cSender);
}

void GameController::OnRetryClicked()
{
    Engine::Ref<GameController> self(this);
    Engine::Ref<RetryScreenController> retry = retryScreenController;
    // Starting from a resolved promise puts even the first check inside the chain, so a missing
    // retry screen ends up in the same Catch and Done as later failures.
    Engine::Resolved()
        .Then(
            [retry]
            {
                if (!retry)
                    throw Engine::PromiseError("A screen the session needs is missing from the main scene");
                // Locks the screen's controls while the chain runs, so that a second tap does not
                // start a second retry. The Catch below unlocks them.
                retry->ToggleInteractable(false);
            })
        .Then([] { QZMgr::ShowAD("level_fail"); })
        // A tap can land while the screen still comes in; hiding it then
        // would be refused and leave it locked.
        .Then([self, retry] { return self->WaitUntilIdle({retry.Get()}); })
        .Then([self, retry] { return self->Toggle(retry.Get(), false); })
        .Then(
            [self]
            {
                // The lost level is unloaded before the new load begins. currentLevel is read at
                // this step and not at the tap.
                LevelRef level = self->currentLevel;
                return level ? self->levelManagementController->UnloadLevel(level) : Engine::Resolved();
            })
        .Then([self] { return self->LoadLevelInstantly(); })
        .Then([self] { return self->Toggle(self->mainScreenController.Get(), true); })
        .Catch(
            [retry](const Engine::PromiseError& error)
            {
                if (retry)
                    retry->ToggleInteractable(true);
                throw error;
            })
        .Done(cSender);
}

// The camera must stop following before MoveCamera tweens it, or both would set its position. The
// velocities are zeroed so that no speed from following the old player carries over.
void GameController::ReleaseCamera()
{
    if (CameraController* camera = cameraController.Get())
    {
        camera->SetTarget(nullptr);
        camera->velocityX = camera->velocityY = camera->velocityZ = 0.0f;
    }
}

Engine::Promise<> GameController::MoveCamera(const glm::vec3& position, float duration)
{
    CameraController* camera = cameraController.Get();
    if (!camera)
        return Engine::Resolved();
    Engine::Promise<> done;
    // The promise is settled from OnKill, so a tween that is cut short also lets the waiting chain
    // go on; the IsPending test keeps it from being resolved twice. Without a camera the promise
    // is resolved at once.
    Engine::TweenPosition(*tweens, camera->GetTransform(), position, duration)
        .SetEase(Engine::EEase::InOutQuad)
        .OnKill(
            [done]() mutable
            {
                if (done.IsPending())
                    done.Resolve();
            });
    return done;
}

// Lines the level's centre up with the player in x and puts its near edge levelOffset.z beyond the
// player. With the player at (2, 1, 50), root (0, 0, 0), centre (1, 0, 20), extents z 25 and
// offset (0, 0, 5), the root goes to (1, 0, 60): the centre is then at x 2, z 80, and the near
// edge at 80 - 25 = 55. The player's height is ignored. Without bounds, the root itself lands at
// the player's x and z plus the offset.
glm::vec3 GameController::NextLevelPosition(const glm::vec3& playerPosition, const glm::vec3& levelRoot,
                                            const glm::vec3* boundsCenter, const glm::vec3& boundsExtents,
                                            const glm::vec3& levelOffset)
{
    const glm::vec3 center = boundsCenter ? *boundsCenter : levelRoot;
    return glm::vec3(playerPosition.x - (center.x - levelRoot.x), 0.0f,
                     playerPosition.z - (center.z - levelRoot.z)) +
           levelOffset + glm::vec3(0.0f, 0.0f, boundsCenter ? boundsExtents.z : 0.0f);
}

void GameController::PlaceNextLevel(LevelController& next)
{
    // currentLevel must still be the old level here, because the new one is placed against its
    // player. Without a player the old level's root serves, and without a level the origin.
    LevelController* current = currentLevel.Get();
    HumanPlayerController* player = current ? current->GetHumanPlayerController() : nullptr;
    const glm::vec3 at = player ? player->GetTransform().Position()
                                : (current ? current->transform().Position() : glm::vec3(0.0f));
    const glm::vec3 root = next.transform().Position();
    const std::optional<Engine::Bounds> bounds =
        LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects::CalculateBounds(next.Owner());
    if (!bounds)
        Engine::Log::Warning("[GameController] Level {} draws nothing; placed by its root", next.LevelName());
    const glm::vec3 center = bounds ? bounds->Center() : root;
    next.transform().SetPosition(NextLevelPosition(at, root, bounds ? &center : nullptr,
                                                   bounds ? bounds->Extents() : glm::vec3(0.0f),
                                                   settings->levelOffset));
}

// Does nothing when the level, its styling or the sky is absent, so the sky keeps its last look. A
// fresh load passes true for an instant change, a continue passes false.
void GameController::ApplySky(const LevelController* level, bool instantly)
{
    Game::Scripts::SkyboxView* sky = skyboxView.Get();
    const Game::Scripts::World::WorldStylingController* styling =
        level ? level->GetWorldStylingController() : nullptr;
    if (sky && styling)
        sky->Apply(styling->GetWorldStylingModel(), instantly);
}

void GameController::TryWorldStyle(const Game::Scripts::World::WorldStylingModel& model)
{
    if (LevelController* level = currentLevel.Get())
        if (Game::Scripts::World::WorldStylingController* styling = level->GetWorldStylingController())
            styling->Apply(model);
    if (Game::Scripts::SkyboxView* sky = skyboxView.Get())
        sky->Apply(model, false);
}

// Replaces the finished level with the next one without going back to the menu. The old level
// stays loaded until the camera has reached the new one, and currentLevel changes only after the
// unload, so both levels exist for part of the chain.
void GameController::OnContinueClicked()
{
    ReleaseCamera();
    Screen* winScreen = levelWinScreenController.Get();
    bool worldCompleted = false;
    // OnLevelFinished has already counted the finished level, so 0 here means it closed its world
    // and the screen on show is the world win screen.
    if (worldController->LevelsCompletedSinceNewWorld() == 0)
    {
        winScreen = worldWinScreenController.Get();
        worldCompleted = true;
    }
    LevelRef old = currentLevel;
    if (old)
        if (HumanPlayerController* player = old->GetHumanPlayerController())
            player->Owner().SetActive(false);

    Engine::Ref<GameController> self(this);
    Engine::Ref<Screen> win(winScreen);
    // The loaded level is handed to one step only; this shared holder lets the later steps reach
    // it before it becomes currentLevel.
    auto next = std::make_shared<LevelRef>();
    const bool rvUsed = levelWinScreenController && levelWinScreenController->WasRvSuccesfullyUsed();
    Engine::Resolved()
        .Then(
            [win]
            {
                if (!win)
                    throw Engine::PromiseError("A screen the session needs is missing from the main scene");
                win->ToggleInteractable(false);
            })
        .Then(
            [worldCompleted, rvUsed]
            {
                // Skipped in one case: an ordinary level whose win screen reports
                // WasRvSuccesfullyUsed. A completed world shows it regardless.
                if (worldCompleted || !rvUsed)
                    QZMgr::ShowAD("level_win");
            })
        .Then(
            [self]
            {
                self->Toggle(self->moveScreenController.Get(), true, true).Done(cSender);
                self->SetJoystickGraphicEnabled(false, true);
            })
        .Then(
            [self, old, worldCompleted, rvUsed]
            {
                // The counterpart of the flight in RewardStep, for a level that did not complete a
                // world. It reads the amount from the old level, so it has to come before that
                // level is unloaded.
                if (old && old->BonusSequenceWasPlayed() && !worldCompleted && !rvUsed &&
                    self->currencyEarnView && self->bonusCoinTarget)
                    self->currencyEarnView->PlayFromScreenPosition(
                        old->CurrencyAwarded(), self->bonusCoinTarget->GetTransform().Position());
            })
        .Then([self] { return self->Toggle(self->bonusEarnScreenController.Get(), false); })
        .Then([self, win] { return self->WaitUntilIdle({win.Get()}); })
        .Then([self, win] { return self->Toggle(win.Get(), false); })
        .Then([self] { return self->LoadCurrentLevelSkippingMissing(cMaxLevelSkips); })
        .Then(
            [self, next](const LevelRef& loaded)
            {
                *next = loaded;
                self->PlaceNextLevel(*loaded);
                // The level is put in place first and then given three frames before its sky is
                // applied and its player's position is read for the camera.
                return self->WaitFrames(3);
            })
        .Then([self, next] { self->ApplySky(next->Get(), false); })
        .Then(
            [self, next]
            {
                LevelController* level = next->Get();
                if (!level)
                    throw Engine::PromiseError("The next level was unloaded before the camera reached it");
                HumanPlayerController* player = level->GetHumanPlayerController();
                if (!self->cameraController)
                    return Engine::Resolved();
                const glm::vec3 at =
                    player ? player->GetTransform().Position() : level->transform().Position();
                // The camera travels for 1.5 seconds to the spot it would take for the new player,
                // or for the level's root if there is none. The chain waits for it, so the old
                // level is not unloaded while the camera is leaving it.
                return self->MoveCamera(self->cameraController->GetTargetPosition(at), 1.5f);
            })
        .Then([self, old]
              { return old ? self->levelManagementController->UnloadLevel(old) : Engine::Resolved(); })
        .Then([self, next] { self->currentLevel = *next; })
        .Then([self] { return self->Toggle(self->gameplayScreenController.Get(), true); })
        .Then([self] { self->SetJoystickGraphicEnabled(true, false); })
        .Then(
            [self]
            {
                LevelController* level = self->currentLevel.Get();
                if (!level)
                    throw Engine::PromiseError("The next level was unloaded before it could start");
                level->StartLevel();
            })
        .Then(
            [self, worldCompleted]
            {
                // The progress screen belongs to ordinary levels; after a completed world the
                // chain ends here. By now the level has started, so this screen comes and goes
                // without holding up play.
                if (worldCompleted)
                    return Engine::Resolved();
                Engine::Ref<WorldProgressScreen> progress = self->worldProgressScreen;
                return self->Toggle(progress.Get(), true)
                    .Then([progress]
                          { return progress ? progress->Toggle(false, true) : Engine::Resolved(); });
            })
        .Catch(
            [win](const Engine::PromiseError& error)
            {
                // Whichever step failed, the win screen is unlocked so that the player can tap
                // again, and the error is passed on to Done.
                if (win)
                    win->ToggleInteractable(true);
                throw error;
            })
        .Done(cSender);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::GameController);
