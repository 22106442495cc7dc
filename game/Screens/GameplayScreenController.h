#pragma once

#include "game/Opponents/ExtraType.h"
#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/LocalizedText.h"

#include <deque>
#include <memory>
#include <vector>

namespace Engine
{
class Container;
class Localization;
class Preferences;
class RectTransform;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}
namespace LibraryOrlix::Screens::Controller
{
class ScreenElementController;
}

namespace DefaultNamespace
{

class FeverBarAnimator;
class GameDataManager;
class InfoReport;
class LevelController;
struct Settings;

// The in-game HUD: the level label; the fever bar (smoothed as it rises,
// dropping at once, glowing when full, beating through the bonus); the
// kill-extra reports that pop up one at a time, rise and fade, drawn from a
// pool so a long fight allocates nothing after the first few; and the bomb
// hint of the bomb level, with its pointer over the pad, shown on the first
// visit only. The bomb countdown itself is the move screen's
// BombCountdownView; the hint goes when it runs out.
class GameplayScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(GameplayScreenController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::LateUpdate;
    // The stored flag of the bomb hint, and the level that shows it.
    static constexpr const char* cBombGuidePreference = "bombGuide";
    static constexpr int cBombGuideProgression = 3;
    // A fill this close to full counts as full.
    static constexpr float cCompleteThreshold = 0.98f;
    static constexpr float cFeverSmoothTime = 0.15f;
    static constexpr float cShakeDuration = 0.5f;
    // What every report adds to its extra's text: the gems it earned.
    static constexpr const char* cReportSuffix = "+2";

    Engine::Ref<Engine::LocalizedText> levelText;
    Engine::Ref<Engine::GameObject> bombTextGuide;
    // Placed over the level's detonator pad while the bomb hint shows.
    Engine::Ref<Engine::RectTransform> bombGuidePointer;
    float feverBarDefaultScale = 1.0f;
    float feverBarActivatedScale = 1.2f;
    Engine::Ref<Engine::UiImage> feverFillImage;
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenElementController> feverScreenElementController;
    Engine::Ref<Engine::GameObject> feverBar;
    Engine::Ref<Engine::GameObject> feverContainer;
    Engine::Ref<FeverBarAnimator> feverAnimator;
    Engine::Ref<Engine::GameObject> reportRoot;
    Engine::Ref<InfoReport> reportItem;
    float timeInterval = 0.25f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    void SetFeverProgress(float value) { OnFeverChanged(value); }
    // `value` is the fever, 0..1 (anything outside is clamped, NaN is 0): a
    // falling value jumps, a rising one glides.
    void OnFeverChanged(float value);
    void UpdateFeverValue(float value, bool instantly);
    float Fever() const { return fill; }
    float FeverTarget() const { return feverTargetValue; }
    Engine::Promise<> SetFeverBarActivated(bool isActive, bool instantly);
    void TryPlayFeverBarCompleted(bool instantly);
    // The bar's "no bonus this time" shake; resolves half a second later
    // (real time: the level's end may be slowed).
    Engine::Promise<> ShakeFeverBar();
    void PlayFeverBarPoundQuick();
    void SetFeverBarStopPounding();

    // Queues the report of an extra and counts it for the career.
    void ShowExtra(ExtraType type);
    void ReturnItemToPool(InfoReport& item);
    std::size_t QueuedReports() const { return reportMsg.size(); }
    // Report popups made so far (in use or pooled): the pool's high-water mark.
    std::size_t ReportsCreated() const { return reportsCreated; }
    std::size_t ReportsInUse() const { return reportsCreated - reportPool.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    LevelController* CurrentLevel() const;
    void ShowReport(ExtraType type);
    void ApplyFill(float value);
    void PlaceBombGuidePointer();

    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::Preferences> preferences;
    std::shared_ptr<Engine::Localization> localization;
    std::shared_ptr<Settings> settings;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>
        levelManagementController;
    Engine::Ref<GameDataManager> gameDataManager;
    Engine::Container* diContainer = nullptr;

    float fill = 0.0f;
    float feverTargetValue = 0.0f;
    float smoothDampVelocity = 0.0f;
    bool wasCompletedInLastFrame = false;
    Engine::Sequence feverSequence;
    std::deque<ExtraType> reportMsg;
    double lastShowTime = -1.0e9;
    std::vector<Engine::Ref<InfoReport>> reportPool;
    std::size_t reportsCreated = 0;
    std::vector<Engine::ScopedConnection> extraConnections;
    Engine::ScopedConnection timerFinished;
};

} // namespace DefaultNamespace
