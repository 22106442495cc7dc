#pragma once

#include "game/Levels/GemController.h"

#include "engine/core/RuntimeOnly.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/SphereCollider.h"
#include "engine/promise/Promise.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class Animator;
class ParticleSystem;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace DefaultNamespace::Game::Scripts
{
class CurrencyController;
}

namespace DefaultNamespace::Assets::Game::Scripts::UI
{
class TextHintEffect;
}

namespace DefaultNamespace
{

struct Settings;
class TutorialView;

// The finish of a level: a chest inside a sphere trigger. The human player
// entering the sphere alive wins the level (once). In the end sequence the
// chest is opened, punched (its gem pile shrinks, its glow fades, its body
// shakes) and bursts gems that are all collected by the time the burst's
// promise resolves.
//
// The trigger sphere is authored on this component's object (its callbacks
// arrive here); the four transforms are children of the finish object.
class FinishController final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(FinishController)
public:
    // Gems of one burst leave this far apart, and wait this long in the air
    // before the rest are collected, game seconds.
    static constexpr float cSpawnInterval = 0.01f;
    static constexpr float cBurstSettleDuration = 1.2f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::SphereCollider* TriggerSphere() const { return triggerSphere.Get(); }
    bool IsOpen() const { return *isOpen; }
    bool IsFinished() const { return *finished; }
    int PunchCount() const { return *punchCount; }

    // Wins the level the first time; later calls do nothing.
    void TryFinish();
    void HideTutorial();
    // Opens the chest (its animator's "open"); once.
    void PlayOpen();
    void ShowTextHint(bool value);
    // One punch of the bonus sequence: the pile and the glow shrink along
    // `shrinkCurve` over `gemsShrinkPunchCount` punches, and the chest shakes.
    void PlayPunch();
    void PlayConfetti();
    // Bursts `amount` gems out of the chest; resolves once every one of them
    // has been collected.
    //
    // The burst is a reward already won: the gems still owed when the chest
    // goes away mid-burst (hidden, its level unloaded or ended) are credited
    // at once, together and saved, and taken out of the air, so each counts
    // exactly once; a gem the burst could not make or that fell out of the
    // level is credited when the burst ends.
    Engine::Promise<> SpawnCurrency(int amount);
    // Gems of the bursts not credited yet.
    int OwedGems() const { return *owedGems; }

    Engine::Ref<Engine::SphereCollider> triggerSphere;
    Engine::Ref<Engine::ParticleSystem> confetti;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Assets::Game::Scripts::UI::TextHintEffect> textHint;
    Engine::Ref<Engine::GameObject> spawnCurrencyPosition;
    Engine::Ref<Engine::GameObject> gems;
    Engine::Ref<Engine::GameObject> effect;
    Engine::Ref<Engine::GameObject> view;
    // The hint that leads the player here; it goes when the chest is reached.
    Engine::Ref<TutorialView> tutorialView;

    int gemsShrinkPunchCount = 15;
    float gemsShrinkValueMin = 1.0f;
    float gemsShrinkValueMax = 0.1f;
    float effectShrinkValueMin = 1.0f;
    float effectShrinkValueMax = 0.3f;
    Engine::AnimationCurve shrinkCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine SpawnRoutine(int amount, Engine::Promise<> done);
    // Credits every owed gem now and withdraws those still in the air.
    void SettleOwedGems();

    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<DefaultNamespace::Game::Scripts::GemController::Factory> gemControllerFactory;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<DefaultNamespace::Game::Scripts::CurrencyController> currencyController;

    Engine::RuntimeOnly<bool, false> isOpen;
    Engine::RuntimeOnly<bool, false> finished;
    Engine::RuntimeOnly<int, 0> punchCount;
    Engine::RuntimeOnly<int, 0> owedGems;
    // Bumped by every settle: a burst that began before it stops spawning.
    Engine::RuntimeOnly<int, 0> settlements;
    Engine::RuntimeOnly<int, 0> runningBursts;
    Engine::RuntimeOnly<std::vector<Engine::Ref<DefaultNamespace::Game::Scripts::GemController>>> inFlight;
};

} // namespace DefaultNamespace
