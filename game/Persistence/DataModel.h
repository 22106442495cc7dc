#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace Engine
{
class AppEvents;
class Preferences;
} // namespace Engine

namespace DefaultNamespace
{

// The player's persistent progress apart from the level counters: wallet,
// world position, punch level, first-launch flag and haptics switch. Each
// value lives in memory and is mirrored under its preference key by Save().
//
// Created once by the main context; it loads everything in Awake, through
// the setters, so subscribers that already exist hear the stored values and
// every other component can read it from its own Start on.
//
// When it is written: on every pause or resume notification, on quit, when
// the component is destroyed, and shortly after any change (cSaveDelay after
// the last change, but never later than cMaxSaveDelay after the first unsaved
// one), so a crash loses at most about a second of progress while a burst of
// changes (a shower of gems) still costs one write. Setters never write the
// preferences themselves.
//
// Dependencies: Engine::Preferences (required), Engine::AppEvents (optional;
// without it only the timed and destruction saves happen). Main thread only.
class DataModel : public Engine::Component
{
    VL_COMPONENT(DataModel)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr bool cDisallowMultiple = true;

    static constexpr std::string_view cCurrencyKey = "Currency";
    static constexpr std::string_view cWorldIndexKey = "WorldIndex";
    static constexpr std::string_view cLevelsCompletedSinceNewWorldKey = "LevelsCompletedSinceNewWorld";
    static constexpr std::string_view cPunchLevelKey = "PunchLevel";
    static constexpr std::string_view cIsFirstLaunchKey = "IsFirstLaunch";
    static constexpr std::string_view cIsHapticEnabledKey = "IsHapticEnabled";

    // Real seconds, unaffected by the time scale (the game may sit at 0 while
    // the quit dialog is open).
    static constexpr double cSaveDelay = 1.0;
    static constexpr double cMaxSaveDelay = 3.0;

    DataModel() = default;

    void Inject(Engine::Injection& injection) override;

    int Currency() const { return currency; }
    void SetCurrency(int value);
    int WorldIndex() const { return worldIndex; }
    void SetWorldIndex(int value);
    int LevelsCompletedSinceNewWorld() const { return levelsCompletedSinceNewWorld; }
    void SetLevelsCompletedSinceNewWorld(int value);
    int PunchLevel() const { return punchLevel; }
    void SetPunchLevel(int value);
    bool IsFirstLaunch() const { return isFirstLaunch; }
    void SetIsFirstLaunch(bool value);
    bool IsHapticEnabled() const { return isHapticEnabled; }
    void SetIsHapticEnabled(bool value);

    static int CurrencyDefaultValue();
    static int WorldIndexDefaultValue() { return 0; }
    static int LevelsCompletedSinceNewWorldDefaultValue() { return 0; }
    static int PunchLevelDefaultValue() { return 1; }
    static bool IsFirstLaunchDefaultValue() { return true; }
    static bool IsHapticEnabledDefaultValue() { return true; }

    Engine::Event<int> CurrencyChange;
    Engine::Event<int> WorldIndexChange;
    Engine::Event<int> LevelsCompletedSinceNewWorldChange;
    Engine::Event<int> PunchLevelChange;
    Engine::Event<bool> IsFirstLaunchChange;
    Engine::Event<bool> IsHapticEnabledChange;

    // Writes all six values (booleans as 1/0) and flushes the preferences.
    // Returns false when the store could not be written; the timed save then
    // tries again.
    bool Save();
    // Deletes every key of the preferences (the level counters, sound and
    // item keys too), flushes, and reloads all six values through the
    // setters, so every value is back at its default and every event fires.
    virtual void Clear();

    // A change is waiting for its timed save.
    bool HasPendingSave() const { return mSaveDue; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Load();
    void Changed();
    double Now() const;

    int currency = CurrencyDefaultValue();
    int worldIndex = 0;
    int levelsCompletedSinceNewWorld = 0;
    int punchLevel = 1;
    bool isFirstLaunch = true;
    bool isHapticEnabled = true;

    std::shared_ptr<Engine::Preferences> mPreferences;
    std::shared_ptr<Engine::AppEvents> mAppEvents;
    Engine::ScopedConnection mPauseConnection;
    Engine::ScopedConnection mQuitConnection;
    bool mLoading = false;
    bool mSaveDue = false;
    double mFirstChangeAt = 0.0;
    double mLastChangeAt = 0.0;
};

} // namespace DefaultNamespace
