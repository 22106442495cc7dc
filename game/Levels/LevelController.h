#pragma once

#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Engine
{
class Resources;
class SceneManager;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::Miscellaneous::Controller
{
class FeedbackController;
}
namespace LibraryOrlix::Screens::Controller
{
class ScreenController;
}
namespace DefaultNamespace::Game::Scripts::World
{
class WorldStylingController;
}

namespace DefaultNamespace::Game::Scripts::Level
{
class BonusController;
}
namespace DefaultNamespace::Assets::Game::Scripts
{
class BonusCoinTarget;
namespace Player
{
class BonusSequenceView;
}
} // namespace DefaultNamespace::Assets::Game::Scripts

namespace DefaultNamespace
{

class CameraController;
class DataModel;
class FinishController;
class ComputerPlayerController;
class CurrencyEarnView;
class GameplayScreenController;
class HumanPlayerController;
class QZMgr;
class RetryScreenController;
class ReviveScreenController;
class ComputerDieSignal;
struct Settings;

// The root of every level scene: it knows the level's player and
// opponents, switches their control with the level's activation, counts
// kills and points while the level runs, chooses the screen a loss leads
// to, and plays the level's part of the session's end and revive flows.
class LevelController : public LibraryOrlix::LevelManagement::Model::AbstractLevel
{
    VL_COMPONENT(LevelController)

public:
    // The revive video the fail screen offers.
    static constexpr const char* cReviveVideo = "revive_video";

    // The level's player, when the scene names it; else the one bound in
    // the level's context, else the one under the root.
    Engine::Ref<HumanPlayerController> humanPlayerController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    int CurrencyAwarded() const { return currencyAwarded; }
    void SetCurrencyAwarded(int value) { currencyAwarded = value; }
    int MaximumAttainablePoints() const { return maximumAttainablePoints; }
    void SetMaximumAttainablePoints(int value) { maximumAttainablePoints = value; }
    int EnemiesKilled() const { return *enemiesKilled; }
    int TotalPointsAttained() const { return *totalPointsAttained; }
    bool RevivedOnce() const { return *revivedOnce; }
    // Points over the points of a perfect run, 0..1; 0 when the level has
    // no maximum authored.
    float PointsFraction() const;

    HumanPlayerController* GetHumanPlayerController() const;
    // The styling of this level's own material copies (its context binds
    // one); null for a level built without that context.
    Game::Scripts::World::WorldStylingController* GetWorldStylingController() const;
    const std::vector<Engine::Ref<ComputerPlayerController>>& ComputerPlayerControllers() const
    {
        return *computerPlayerControllers;
    }
    void SetComputerPlayerControllers(std::vector<Engine::Ref<ComputerPlayerController>> opponents)
    {
        *computerPlayerControllers = std::move(opponents);
    }
    // The fever sequence ran at this level's end.
    bool BonusSequenceWasPlayed() const;
    Game::Scripts::Level::BonusController* GetBonusController() const;
    Assets::Game::Scripts::Player::BonusSequenceView* GetBonusSequenceView() const;

    void SetActivated(bool activated) override;
    void StartLevel() override;

    Engine::Promise<> PlayMoveToFinishAnimation();
    Engine::Promise<> PlayEndSequence();
    Engine::Promise<> PlayDefaultEndSequence();
    Engine::Promise<> PlayBonusSequence();
    Engine::Promise<> PlayFinishAnimation();
    Engine::Promise<> RevivePlayer();

    // The revive screen when a revive video is ready, none was used in this
    // level and at least one opponent fell; the retry screen otherwise.
    LibraryOrlix::Screens::Controller::ScreenController* GetFailScreen();

    // Destroyed with the level: objects made for it outside its hierarchy.
    void RegisterDestroyObject(Engine::Object& object);

    void OnComputerDies(const ComputerDieSignal& signal);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseCamera();
    void FollowPlayer();

    int maximumAttainablePoints = -1;
    int currencyAwarded = 0;
    Engine::RuntimeOnly<std::vector<Engine::Ref<ComputerPlayerController>>> computerPlayerControllers;
    Engine::RuntimeOnly<std::vector<Engine::ObjectId>> destroyObjects;
    Engine::RuntimeOnly<int> enemiesKilled;
    Engine::RuntimeOnly<int> totalPointsAttained;
    Engine::RuntimeOnly<bool> revivedOnce;
    Engine::ScopedConnection mComputerDies;

    Engine::Ref<HumanPlayerController> mBoundPlayer;
    Engine::Ref<FinishController> finishController;
    Engine::Ref<CameraController> cameraController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::FeedbackController> feedbackController;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<ReviveScreenController> reviveScreenController;
    Engine::Ref<RetryScreenController> retryScreenController;
    Engine::Ref<GameplayScreenController> gameplayScreenController;
    Engine::Ref<CurrencyEarnView> currencyEarnView;
    Engine::Ref<Game::Scripts::Level::BonusController> bonusController;
    Engine::Ref<Assets::Game::Scripts::Player::BonusSequenceView> bonusSequenceView;
    Engine::Ref<Assets::Game::Scripts::BonusCoinTarget> bonusCoinTarget;
    Engine::Ref<DataModel> dataModel;
    std::shared_ptr<Engine::SceneManager> scenes;
    std::shared_ptr<Engine::Resources> resources;
    Engine::Ref<Game::Scripts::World::WorldStylingController> worldStylingController;
};

} // namespace DefaultNamespace
