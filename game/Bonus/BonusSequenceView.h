#pragma once

#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace LibraryOrlix::Miscellaneous::Controller
{
class FeedbackController;
class InputController;
} // namespace LibraryOrlix::Miscellaneous::Controller
namespace DefaultNamespace
{
class BonusEarnScreenController;
class FinishController;
class GameplayScreenController;
class HumanPlayerController;
class LevelController;
struct Settings;
} // namespace DefaultNamespace
namespace DefaultNamespace::Game::Scripts::Level
{
class BonusController;
}

namespace DefaultNamespace::Assets::Game::Scripts::Player
{

// The fever bonus at a level's end: the fever turns into a countdown while
// the player pounds the chest — by himself at a steady beat, faster with
// every tap — and each punch bursts a fixed number of gems. Play resolves
// once the countdown is over and the last gem of the last punch is in.
//
// idle → playing → draining (countdown over, gems still flying) → done.
// A level plays it once; WasPlayed stays true for the level's lifetime.
class BonusSequenceView final : public Engine::Component,
                                public LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject
{
    VL_COMPONENT(BonusSequenceView)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr float MaxFever = 1.0f;

    void Inject(Engine::Injection& injection) override;

    int CurrencyAwarded() const { return currencyAwarded; }
    void SetCurrencyAwarded(int value) { currencyAwarded = value; }
    bool WasPlayed() const { return wasPlayed; }
    void SetWasPlayed(bool value) { wasPlayed = value; }
    float Value() const { return currentFever; }

    bool IsPlaying() const { return isPlaying; }
    float FeverDuration() const { return feverDuration; }
    float FeverTimeElapsed() const { return feverTimeElapsed; }
    int PunchesPerformed() const { return punchesPerformed; }
    int TappedPunches() const { return tappedPunches; }
    int ActiveCurrencySemaphore() const { return activeCurrencySemaphore; }

    Engine::Promise<> Play();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StartSequence();
    void Punch(bool withFeedback);
    void Hit(bool withFeedback);
    void OnTouchStarted();
    void Finish();
    double Now() const;
    HumanPlayerController* Player() const;

    std::shared_ptr<DefaultNamespace::Settings> settings;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputController> inputController;
    Engine::Ref<FinishController> finishController;
    Engine::Ref<HumanPlayerController> humanPlayerController;
    Engine::Ref<LevelController> levelController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::FeedbackController> feedbackController;
    Engine::Ref<GameplayScreenController> gameplayScreenController;
    Engine::Ref<DefaultNamespace::Game::Scripts::Level::BonusController> bonusController;
    Engine::Ref<BonusEarnScreenController> bonusEarnScreenController;

    int currencyAwarded = 0;
    bool wasPlayed = false;
    bool isPlaying = false;
    bool draining = false;
    float currentFever = 0.0f;
    float startFever = 0.0f;
    float feverDuration = 0.0f;
    float feverTimeElapsed = 0.0f;
    double lastFeverPunchTime = 0.0;
    int activeCurrencySemaphore = 0;
    int punchesPerformed = 0;
    int tappedPunches = 0;
    // The finger was down last frame: a tap is a touch that begins.
    bool wasTouching = false;
    bool hasSequence = false;
    Engine::Promise<> sequence;
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Player
