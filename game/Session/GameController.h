#pragma once

#include "game/Levels/LevelController.h"
#include "game/World/WorldController.h"
#include "library/Miscellaneous/Controller/AbstractGameController.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/promise/Promise.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class DebugConsole;
class DebugPage;
class SceneManager;
class SignalBus;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}
namespace LibraryOrlix::LevelManagement::Signals
{
class LevelFinishedSignal;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class FeedbackController;
}
namespace LibraryOrlix::Screens::Controller
{
class ScreenController;
}

namespace DefaultNamespace::Assets::Game::Scripts
{
class BonusCoinTarget;
}
namespace DefaultNamespace::Game::Scripts
{
class SkyboxView;
}
namespace DefaultNamespace::Game::Scripts::World
{
struct WorldStylingModel;
}

namespace DefaultNamespace
{

class BonusEarnScreenController;
class CameraController;
class CurrencyEarnView;
class CurrencyView;
class DataModel;
class DebugOptions;
class GameplayScreenController;
class IChannelStatistics;
class LevelWinScreenController;
class MainScreenController;
class MoveScreenController;
class RetryScreenController;
class ReviveScreenController;
class TimeScaleController;
class WorldProgressScreen;
class WorldWinScreenController;
struct Settings;

// The session: the first load at launch, the main menu, play, a level won
// (and a world), a level lost, revive, retry and continue to the next
// level. It never polls; each of its five signals (and the debug clear-all)
// starts one promise chain of screen toggles, level operations and waits.
// There is no re-entrancy guard: a second tap is kept out by locking the
// screen being left and by the screens refusing to toggle mid-animation.
class GameController final : public LibraryOrlix::Miscellaneous::Controller::AbstractGameController
{
    VL_COMPONENT(GameController)

public:
    using Screen = LibraryOrlix::Screens::Controller::ScreenController;
    using LevelRef = Engine::Ref<LevelController>;

    // How many catalogue entries a launch tries before it gives up on
    // loading a level (a shipped catalogue naming scenes that are missing).
    static constexpr int cMaxLevelSkips = 8;

    void Inject(Engine::Injection& injection) override;

    LevelController* CurrentLevel() const { return currentLevel.Get(); }
    void SetCurrentLevel(LevelRef level) { currentLevel = level; }

    Engine::Promise<> LoadLevelInstantly();
    Engine::Promise<> TryStartGame();
    Engine::Promise<> Play();

    void OnPlayClicked();
    void OnRetryClicked();
    void OnContinueClicked();
    void OnRevive();
    void OnLevelFinished(const LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal& signal);
    // Restyles the current level and blends the sky to `model` (the world
    // style's preview).
    void TryWorldStyle(const Game::Scripts::World::WorldStylingModel& model);
    // The debug page's action: forget every stored value and rebuild the
    // game from its loader.
    void ClearAll();

    // Where the next level's root goes so that its bounds sit centred on the
    // player's ground point, pushed forward by half their depth, then moved
    // by the level offset. A level with nothing drawn is placed by its root.
    static glm::vec3 NextLevelPosition(const glm::vec3& playerPosition, const glm::vec3& levelRoot,
                                       const glm::vec3* boundsCenter, const glm::vec3& boundsExtents,
                                       const glm::vec3& levelOffset);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Promise<> Toggle(Screen* screen, bool show, bool instantly = false);
    Engine::Promise<LevelRef> LoadCurrentLevelSkippingMissing(int attemptsLeft);
    Engine::Promise<> WaitUntilIdle(std::vector<Screen*> screens);
    // Frame waits hosted by this controller; rejected once it is being
    // destroyed (a routine cannot start on it any more).
    Engine::Promise<> WaitFrames(int frames);
    Engine::Promise<> RewardStep(LevelRef level, bool worldCompleted);
    void ShowWinScreenAfterFailure(bool worldCompleted);
    void PlaceNextLevel(LevelController& next);
    void TweenTimeScale(float to, float duration, std::function<void()> completed);
    Engine::Promise<> MoveCamera(const glm::vec3& position, float duration);
    void ReleaseCamera();
    // The sky, skyline and water take `level`'s world style.
    void ApplySky(const LevelController* level, bool instantly);
    void AddDebugPage();
    void ReportMissingScreens() const;
    void SetJoystickGraphicEnabled(bool enabled, bool instantly);
    std::string Progression(int offset = 0) const;

    LevelRef currentLevel;

    Engine::Ref<ReviveScreenController> reviveScreenController;
    Engine::Ref<GameplayScreenController> gameplayScreenController;
    Engine::Ref<MoveScreenController> moveScreenController;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>
        levelManagementController;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<LevelWinScreenController> levelWinScreenController;
    Engine::Ref<CameraController> cameraController;
    std::shared_ptr<Settings> settings;
    Engine::Ref<Screen> fadeScreenController;
    Engine::Ref<MainScreenController> mainScreenController;
    Engine::Ref<Screen> currencyScreenController;
    Engine::Ref<CurrencyView> currencyView;
    Engine::Ref<DataModel> dataModel;
    Engine::Ref<Game::Scripts::World::WorldController> worldController;
    Engine::Ref<WorldProgressScreen> worldProgressScreen;
    Engine::Ref<WorldWinScreenController> worldWinScreenController;
    Engine::Ref<RetryScreenController> retryScreenController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::FeedbackController> feedbackController;
    Engine::Ref<BonusEarnScreenController> bonusEarnScreenController;
    Engine::Ref<CurrencyEarnView> currencyEarnView;
    Engine::Ref<Assets::Game::Scripts::BonusCoinTarget> bonusCoinTarget;
    std::shared_ptr<TimeScaleController> timeScale;
    std::shared_ptr<IChannelStatistics> statistics;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::SceneManager> scenes;
    std::shared_ptr<Engine::DebugConsole> console;
    Engine::Ref<DebugOptions> debugOptions;
    Engine::Ref<Game::Scripts::SkyboxView> skyboxView;

    Engine::RuntimeOnly<Engine::Tween> mTimeScaleTween;
    Engine::RuntimeOnly<std::shared_ptr<Engine::DebugPage>> mDebugPage;
    std::vector<Engine::ScopedConnection> mSignals;
    Engine::RuntimeOnly<Engine::ScopedConnection> mDebugClear;
};

} // namespace DefaultNamespace
