#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>

namespace Engine
{
class DebugConsole;
class DebugPage;
class Preferences;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

class AbTestController;
class DataModel;
class ReplayRecorder;
class SimulatedChannel;

// The developer's page of the debug console (F1): the stored progress and
// the level counters as editable fields, forced level results, the A/B
// cohort's flags, the simulated channel's ad readiness, and data wipes.
//
// It exists only in builds configured with VL_DEBUG_OPTIONS (on in checked
// builds, off in the optimised one unless asked for): a shipped build must
// not offer free gems and forced wins. Without it the component is inert.
//
// Its targets are injected from the main context and read on every access,
// so the page always shows the live services. It lives in the main scene:
// the clear-all reload destroys it with everything else, so no handler of
// the old scene survives into the new one.
//
// Dependencies (all optional): DebugConsole, Preferences, DataModel,
// AbstractLevelManagementController, SimulatedChannel, AbTestController.
class DebugOptions final : public Engine::Component
{
    VL_COMPONENT(DebugOptions)

public:
    static constexpr const char* Category = "Level Play Statistics";
    static constexpr const char* LevelsCategory = "Levels";
    static constexpr const char* DataModelCategory = "Data Model";
    static constexpr const char* DataCategory = "Data";
    static constexpr const char* ServicesCategory = "Services";
    static constexpr const char* ReplayCategory = "Replay";
    // Where the page keeps saved replays, below the data folder.
    static constexpr const char* ReplayFolder = "replays";

    // Whether this build carries the page.
    static bool IsAvailable();

    DebugOptions() = default;
    void Inject(Engine::Injection& injection) override;

    // Raised after every stored preference was deleted; the session then
    // rebuilds the game from its first scene.
    Engine::Event<> Clear;
    // The name of a shown property whose value changed behind the console.
    Engine::Event<std::string_view> PropertyChanged;

    int Currency() const;
    void SetCurrency(int value);
    int WorldIndex() const;
    void SetWorldIndex(int value);
    int LevelsCompletedSinceNewWorld() const;
    void SetLevelsCompletedSinceNewWorld(int value);
    int PunchLevel() const;
    void SetPunchLevel(int value);
    bool IsFirstLaunch() const;
    void SetIsFirstLaunch(bool value);
    bool IsHapticEnabled() const;
    void SetIsHapticEnabled(bool value);

    void ClearAllData();

    int LevelIndex() const;
    void SetLevelIndex(int value);
    int LevelProgression() const;
    void SetLevelProgression(int value);
    void FinishLevelSuccess();
    void FinishLevelFail();
    void ClearLevelData();

    // The simulated channel's rule for every ad tag: 0 always ready, 1 never,
    // 2 after a delay, 3 at random (AdReadinessRule::EKind).
    int AdReadiness() const;
    void SetAdReadiness(int kind);

    const std::shared_ptr<Engine::DebugPage>& Page() const { return mPage; }

    // A bug report's replay: the session so far, to be shown from its last
    // minute, written at the end of this frame into the data folder's
    // replays/ (only in a run that records: under the fixed step).
    void SaveLastMinute();
    // The file the last save wrote (empty until one did).
    const std::string& LastSavedReplay() const { return *mLastSaved; }

protected:
    DebugOptions(const DebugOptions& other) : Component(other) {}
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPropertyChanged(std::string_view name);
    void FinishLevel(bool success);
    void BuildPage();

    std::shared_ptr<Engine::DebugConsole> mConsole;
    std::shared_ptr<Engine::Preferences> mPreferences;
    Engine::Ref<DataModel> mDataModel;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> mLevels;
    Engine::Ref<SimulatedChannel> mChannel;
    Engine::Ref<AbTestController> mAbTest;
    std::shared_ptr<Engine::DebugPage> mPage;
    Engine::ScopedConnection mForward;
    std::shared_ptr<ReplayRecorder> mRecorder;
    std::shared_ptr<std::string> mLastSaved = std::make_shared<std::string>();
};

} // namespace DefaultNamespace
