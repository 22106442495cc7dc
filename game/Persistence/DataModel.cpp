/*
 * Holds six player values in memory and mirrors them to the preferences store. Each setter stores
 * its value, reports to Changed() and then fires its event; Changed() only stamps times, and
 * Update() compares them with the clock to decide when Save() runs. Load() goes through the same
 * setters with mLoading raised, so listeners hear the values while no save is scheduled. Both
 * services must be injected before Awake(), which subscribes to one and reads the other.
 */
#include "game/Persistence/DataModel.h"

#include "engine/container/Container.h"
#include "engine/host/AppEvents.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/Services/ChannelPackage.h"

#include <algorithm>

namespace DefaultNamespace
{

int DataModel::CurrencyDefaultValue()
{
    return ChannelPackage::cCommonPackage ? 2000 : 5;
}

void DataModel::Inject(Engine::Injection& injection)
{
    injection.Get(mPreferences);
    injection.Optional(mAppEvents);
}

void DataModel::Awake()
{
    if (mAppEvents)
    {
        // Whatever the argument: going to the background and coming back both
        // save.
        mPauseConnection = mAppEvents->PauseChange.Subscribe([this](bool) { Save(); });
        mQuitConnection = mAppEvents->Quitting.Subscribe([this] { Save(); });
    }
    Load();
}

void DataModel::Load()
{
    if (!mPreferences)
        return;
    const Engine::Preferences& prefs = *mPreferences;
    // Values read from the store are not changes: they must not schedule a
    // save of their own.
    mLoading = true;
    SetCurrency(prefs.GetInt(cCurrencyKey, CurrencyDefaultValue()));
    SetWorldIndex(prefs.GetInt(cWorldIndexKey, WorldIndexDefaultValue()));
    SetLevelsCompletedSinceNewWorld(
        prefs.GetInt(cLevelsCompletedSinceNewWorldKey, LevelsCompletedSinceNewWorldDefaultValue()));
    SetPunchLevel(prefs.GetInt(cPunchLevelKey, PunchLevelDefaultValue()));
    // Only a stored 1 is true; anything else (2, -1, a float) is false.
    SetIsFirstLaunch(prefs.GetInt(cIsFirstLaunchKey, IsFirstLaunchDefaultValue() ? 1 : 0) == 1);
    SetIsHapticEnabled(prefs.GetInt(cIsHapticEnabledKey, IsHapticEnabledDefaultValue() ? 1 : 0) == 1);
    mLoading = false;
}

double DataModel::Now() const
{
    return GetWorld().GetTime().UnscaledTime();
}

void DataModel::Changed()
{
    if (mLoading)
        return;
    const double now = Now();
    // Only the first change since the last save sets this stamp; moving it on every change would
    // let a steady stream of changes put off the write without end.
    if (!mSaveDue)
        mFirstChangeAt = now;
    mLastChangeAt = now;
    mSaveDue = true;
}

void DataModel::Update()
{
    if (!mSaveDue)
        return;
    const double now = Now();
    // With changes at 0, 0.8, 1.6 and 2.4 s the quiet deadline has moved to 3.4 s, but the first
    // change caps it: the save runs on the first update at or after 3.0 s.
    if (now >= mLastChangeAt + cSaveDelay || now >= mFirstChangeAt + cMaxSaveDelay)
        Save();
}

void DataModel::OnDestroy()
{
    mPauseConnection.Disconnect();
    mQuitConnection.Disconnect();
    Save();
}

bool DataModel::Save()
{
    if (!mPreferences)
        return false;
    Engine::Preferences& prefs = *mPreferences;
    prefs.SetInt(cCurrencyKey, currency);
    prefs.SetInt(cWorldIndexKey, worldIndex);
    prefs.SetInt(cLevelsCompletedSinceNewWorldKey, levelsCompletedSinceNewWorld);
    prefs.SetInt(cPunchLevelKey, punchLevel);
    prefs.SetInt(cIsFirstLaunchKey, isFirstLaunch ? 1 : 0);
    prefs.SetInt(cIsHapticEnabledKey, isHapticEnabled ? 1 : 0);
    if (prefs.Save())
    {
        mSaveDue = false;
        return true;
    }
    // The store keeps the values in memory; try again after another delay
    // rather than every frame.
    mSaveDue = true;
    // Both stamps move, since an old mFirstChangeAt could already be past its limit and force a
    // retry on the next update. After a failure at 10 s the next timed try comes at 11 s.
    mFirstChangeAt = mLastChangeAt = Now();
    return false;
}

void DataModel::Clear()
{
    if (mPreferences)
    {
        mPreferences->DeleteAll();
        mPreferences->Save();
    }
    // Load() does not touch mSaveDue, so a change still pending from before the wipe has to be
    // dropped by hand afterwards.
    Load();
    // The store is empty and the values are its defaults: nothing to write.
    mSaveDue = false;
}

void DataModel::SetCurrency(int value)
{
    // Stored before the event fires, so a listener that reads Currency() gets the new value.
    currency = value;
    Changed();
    CurrencyChange.Invoke(value);
}

void DataModel::SetWorldIndex(int value)
{
    worldIndex = value;
    Changed();
    WorldIndexChange.Invoke(value);
}

void DataModel::SetLevelsCompletedSinceNewWorld(int value)
{
    levelsCompletedSinceNewWorld = value;
    Changed();
    LevelsCompletedSinceNewWorldChange.Invoke(value);
}

void DataModel::SetPunchLevel(int value)
{
    punchLevel = value;
    Changed();
    PunchLevelChange.Invoke(value);
}

void DataModel::SetIsFirstLaunch(bool value)
{
    isFirstLaunch = value;
    Changed();
    IsFirstLaunchChange.Invoke(value);
}

void DataModel::SetIsHapticEnabled(bool value)
{
    isHapticEnabled = value;
    Changed();
    IsHapticEnabledChange.Invoke(value);
}

} // namespace DefaultNamespace
