/*
 * Offers a debug console page for reading and changing the stored progress, the levels and some
 * services while the game runs. Awake builds the page after injection; its rows then call back
 * into this component's getters, setters and actions, which pass the work on to the services. The
 * services are optional, so without one a getter gives 0 or false and a setter does nothing. Level
 * changes travel the other way, through PropertyChanged and the mForward subscription to the page.
 * OnDestroy undoes what BuildPage set up.
 */
#include "game/Debug/DebugOptions.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/Platform.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/Persistence/DataModel.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Replay/ReplaySession.h"
#include "game/Services/AbTestController.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/SimulatedChannel.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#ifndef VL_DEBUG_OPTIONS
// A build that does not define the switch gets 0: IsAvailable is then false and the body of
// BuildPage is compiled out.
#define VL_DEBUG_OPTIONS 0
#endif

namespace DefaultNamespace
{

bool DebugOptions::IsAvailable()
{
    return VL_DEBUG_OPTIONS != 0;
}

void DebugOptions::Inject(Engine::Injection& injection)
{
    injection.Optional(mConsole);
    injection.Optional(mPreferences);
    injection.Optional(mDataModel);
    injection.Optional(mLevels);
    injection.Optional(mChannel);
    injection.Optional(mAbTest);
    injection.Optional(mRecorder);
}

// The console test here is what lets BuildPage use mConsole without a check, so call BuildPage
// from nowhere else without repeating it.
void DebugOptions::Awake()
{
    if (IsAvailable() && mConsole)
        BuildPage();
}

void DebugOptions::OnDestroy()
{
    // The rows call into this component and the services it reaches: the
    // console must not keep them past the scene.
    mForward.Disconnect();
    // mPage is null when no page was built, so a build without debug options passes through here
    // unharmed.
    if (mConsole && mPage)
        mConsole->RemovePage(*mPage);
    mPage.reset();
}

void DebugOptions::BuildPage()
{
#if VL_DEBUG_OPTIONS
    mPage = std::make_shared<Engine::DebugPage>("Debug Options");
    Engine::DebugPage& page = *mPage;
    // A row's closure holds the component by handle: a row clicked in the
    // frame the scene goes does nothing rather than touch a dead object.
    Engine::Ref<DebugOptions> self(this);
    // Makes a row's reader from a getter. The fallback is returned once the component is gone, and
    // its type must suit the getter's: 0 for an int row, false for a bool row.
    auto get = [self](auto member, auto fallback)
    { return [self, member, fallback] { return self ? ((*self).*member)() : fallback; }; };
    // Makes a row's writer; the inner closure is generic, so the same helper serves int and bool
    // setters.
    auto set = [self](auto member)
    {
        return [self, member](auto value)
        {
            if (self)
                ((*self).*member)(value);
        };
    };
    auto act = [self](void (DebugOptions::*member)())
    {
        return [self, member]
        {
            if (self)
                ((*self).*member)();
        };
    };

    // The rows below for data and levels are added even when their service is absent, and then
    // show the fallback value. The names LevelIndex and LevelProgression are also the strings
    // passed to OnPropertyChanged, so keep both spellings the same.
    page.AddInt(DataModelCategory, "Currency", get(&DebugOptions::Currency, 0),
                set(&DebugOptions::SetCurrency));
    page.AddInt(DataModelCategory, "WorldIndex", get(&DebugOptions::WorldIndex, 0),
                set(&DebugOptions::SetWorldIndex));
    page.AddInt(DataModelCategory, "LevelsCompletedSinceNewWorld",
                get(&DebugOptions::LevelsCompletedSinceNewWorld, 0),
                set(&DebugOptions::SetLevelsCompletedSinceNewWorld));
    page.AddInt(DataModelCategory, "PunchLevel", get(&DebugOptions::PunchLevel, 0),
                set(&DebugOptions::SetPunchLevel));
    page.AddBool(DataModelCategory, "IsFirstLaunch", get(&DebugOptions::IsFirstLaunch, false),
                 set(&DebugOptions::SetIsFirstLaunch));
    page.AddBool(DataModelCategory, "IsHapticEnabled", get(&DebugOptions::IsHapticEnabled, false),
                 set(&DebugOptions::SetIsHapticEnabled));
    page.AddAction(DataCategory, "ClearAllData", act(&DebugOptions::ClearAllData));
    page.AddInt(LevelsCategory, "LevelIndex", get(&DebugOptions::LevelIndex, 0),
                set(&DebugOptions::SetLevelIndex));
    page.AddInt(LevelsCategory, "LevelProgression", get(&DebugOptions::LevelProgression, 0),
                set(&DebugOptions::SetLevelProgression));
    page.AddAction(LevelsCategory, "FinishLevelSuccess", act(&DebugOptions::FinishLevelSuccess));
    page.AddAction(LevelsCategory, "FinishLevelFail", act(&DebugOptions::FinishLevelFail));
    page.AddAction(LevelsCategory, "ClearLevelData", act(&DebugOptions::ClearLevelData));
    // The replay and service rows depend on what was injected, and this is decided once, here: a
    // service that turns up later gets no row.
    if (mRecorder)
        page.AddAction(ReplayCategory, "SaveLastMinute", act(&DebugOptions::SaveLastMinute));

    // The range 0 to 3 matches the clamp in SetAdReadiness; change the two together.
    if (mChannel)
        page.AddInt(ServicesCategory, "AdReadiness", get(&DebugOptions::AdReadiness, 0),
                    set(&DebugOptions::SetAdReadiness), Engine::DebugPropertyInfo::Range(0, 3, 1));
    if (mAbTest)
    {
        // The cohort is fixed for the run (the channel page can override
        // it for the next launch); its flags are shown, not edited.
        using Data = AbTestController::Data;
        // Takes a pointer to a data member, so one helper serves the four flags. It tests mAbTest
        // on each read because the row may outlast the service.
        auto flag = [self](bool Data::*member) {
            return [self, member]
            { return self && self->mAbTest ? self->mAbTest->AbTestData().*member : false; };
        };
        page.AddBool(ServicesCategory, "AdFrequency60_5_0", flag(&Data::AdFrequency60_5_0));
        page.AddBool(ServicesCategory, "OldControls", flag(&Data::OldControls));
        page.AddBool(ServicesCategory, "NoBonusEndGame", flag(&Data::NoBonusEndGame));
        page.AddBool(ServicesCategory, "EnemiesTakeLongerToShoot", flag(&Data::EnemiesTakeLongerToShoot));
    }
    // Tests mPage as well as the component, since OnDestroy resets the page while the component
    // still exists.
    mForward = PropertyChanged.Subscribe(
        [self](std::string_view name)
        {
            if (self && self->mPage)
                self->mPage->OnPropertyChanged(name);
        });
    // The page is added last, when its rows are complete and changes are already being forwarded
    // to it.
    mConsole->AddPage(mPage);
#endif
}

// Goes through the event and not straight to mPage, so the page is one subscriber like others and
// the call is harmless when no page was built.
void DebugOptions::OnPropertyChanged(std::string_view name)
{
    PropertyChanged.Invoke(name);
}

int DebugOptions::Currency() const
{
    return mDataModel ? mDataModel->Currency() : 0;
}
// This and the other data model setters only hand the value on; unlike SetLevelIndex, they
// announce no change themselves.
void DebugOptions::SetCurrency(int value)
{
    if (mDataModel)
        mDataModel->SetCurrency(value);
}
int DebugOptions::WorldIndex() const
{
    return mDataModel ? mDataModel->WorldIndex() : 0;
}
void DebugOptions::SetWorldIndex(int value)
{
    if (mDataModel)
        mDataModel->SetWorldIndex(value);
}
int DebugOptions::LevelsCompletedSinceNewWorld() const
{
    return mDataModel ? mDataModel->LevelsCompletedSinceNewWorld() : 0;
}
void DebugOptions::SetLevelsCompletedSinceNewWorld(int value)
{
    if (mDataModel)
        mDataModel->SetLevelsCompletedSinceNewWorld(value);
}
int DebugOptions::PunchLevel() const
{
    return mDataModel ? mDataModel->PunchLevel() : 0;
}
void DebugOptions::SetPunchLevel(int value)
{
    if (mDataModel)
        mDataModel->SetPunchLevel(value);
}
// False means either that the flag is clear or that there is no data model; callers cannot tell
// the two apart.
bool DebugOptions::IsFirstLaunch() const
{
    return mDataModel && mDataModel->IsFirstLaunch();
}
void DebugOptions::SetIsFirstLaunch(bool value)
{
    if (mDataModel)
        mDataModel->SetIsFirstLaunch(value);
}
bool DebugOptions::IsHapticEnabled() const
{
    return mDataModel && mDataModel->IsHapticEnabled();
}
void DebugOptions::SetIsHapticEnabled(bool value)
{
    if (mDataModel)
        mDataModel->SetIsHapticEnabled(value);
}

// The preferences are wiped and saved before Clear is raised, so its subscribers run against an
// emptied store. Clear is raised even when there are no preferences or the save failed.
void DebugOptions::ClearAllData()
{
    if (mPreferences)
    {
        mPreferences->DeleteAll();
        if (!mPreferences->Save())
            Engine::Log::Warning("[DebugOptions] The cleared preferences could not be written.");
    }
    Clear.Invoke();
    Engine::Log::Info("All data cleared.");
}

int DebugOptions::LevelIndex() const
{
    return mLevels ? mLevels->LevelIndex() : 0;
}
void DebugOptions::SetLevelIndex(int value)
{
    if (!mLevels)
        return;
    mLevels->SetLevelIndex(value);
    // Announced after the level controller has the value, so a subscriber that reads LevelIndex
    // back is not given the one from before the call.
    OnPropertyChanged("LevelIndex");
}
int DebugOptions::LevelProgression() const
{
    return mLevels ? mLevels->LevelProgression() : 0;
}
void DebugOptions::SetLevelProgression(int value)
{
    if (!mLevels)
        return;
    mLevels->SetLevelProgression(value);
    OnPropertyChanged("LevelProgression");
}

// Finishes the first loaded level and leaves others alone. A missing controller, an empty list and
// a null first entry are all logged as "no level".
void DebugOptions::FinishLevel(bool success)
{
    if (!mLevels || mLevels->LoadedLevels().empty() || !mLevels->LoadedLevels().front())
    {
        Engine::Log::Error("[DebugOptions] No level is loaded: there is nothing to finish.");
        return;
    }
    // A standard exception thrown while the level finishes ends up in the log and does not travel
    // on into the console that ran the action.
    try
    {
        mLevels->LoadedLevels().front()->FinishLevel(success);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[DebugOptions] Finishing the level failed: {}", error.what());
    }
}
void DebugOptions::FinishLevelSuccess()
{
    FinishLevel(true);
}
void DebugOptions::FinishLevelFail()
{
    FinishLevel(false);
}

void DebugOptions::ClearLevelData()
{
    if (!mLevels)
        return;
    mLevels->Clear();
    // Clearing can move both numbers at once, so both are announced.
    OnPropertyChanged("LevelIndex");
    OnPropertyChanged("LevelProgression");
}

int DebugOptions::AdReadiness() const
{
    return mChannel ? static_cast<int>(mChannel->Readiness("").kind) : 0;
}
void DebugOptions::SetAdReadiness(int kind)
{
    if (!mChannel)
        return;
    // Works on a copy of the current rule and replaces just its kind, so the rule's other settings
    // survive the write back.
    AdReadinessRule rule = mChannel->Readiness("");
    // The clamp comes before the cast so that no number outside 0 to 3 becomes a kind: 7 is stored
    // as 3 and -1 as 0.
    rule.kind = static_cast<AdReadinessRule::EKind>(std::clamp(kind, 0, 3));
    mChannel->SetReadiness(rule);
}

void DebugOptions::SaveLastMinute()
{
    // BuildPage adds this row only when there is a recorder, but the recorder may have gone since,
    // or the method may be called directly.
    if (!mRecorder)
    {
        Engine::Log::Error("No replay is being kept: start the game with --fixed-dt or --record.");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::path(Engine::Platform::PersistentDataPath()) / ReplayFolder;
    // The recorder hands the file over at the frame's end; the name is the
    // frame it ends at, so saves of one session never overwrite each other.
    std::shared_ptr<std::string> saved = mLastSaved;
    // The callback may run after this component is destroyed. It therefore captures the folder and
    // the shared string by value and never touches the component itself.
    mRecorder->SaveLastSeconds(
        60.0,
        [folder, saved](const ReplayFile& file)
        {
            // With an error code, create_directories reports a file system failure without
            // throwing out of the recorder's callback. The code is not looked at; the result of
            // Save below decides what is logged.
            std::error_code failed;
            std::filesystem::create_directories(folder, failed);
            // A replay that ends at frame 3600 is named last-minute-3600.vlreplay.
            const std::string path =
                (folder / ("last-minute-" + std::to_string(file.endFrame) + ".vlreplay")).string();
            std::string error;
            // The shared path is updated only after a successful save, so a failed one leaves the
            // previous path in place.
            if (!ReplaySession::Save(path, file, error))
            {
                Engine::Log::Error("The replay was not saved: {}", error);
                return;
            }
            *saved = path;
            Engine::Log::Info("Replay saved: {} (vaultline --replay to play it)", path);
        });
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::DebugOptions);
