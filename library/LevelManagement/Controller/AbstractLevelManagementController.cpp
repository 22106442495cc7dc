/*
 * Keeps the two level counters and runs the loading and unloading of level scenes. A load gets a
 * unique id, which is bound into the new scene's context; when the scene completes, that id picks
 * out the level's root, which joins the loaded list before the caller's promise resolves. Scene
 * work finishes later, so the callbacks hold a Ref to the controller and cope with its
 * destruction. Injection has to come before Awake, which reads the counters from the preferences.
 */
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "engine/scenes/SceneManager.h"
#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"
#include "library/LevelManagement/Model/AbstractGeneratedLevel.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"

#include <algorithm>

namespace LibraryOrlix::LevelManagement::Controller
{

using Model::AbstractLevel;
using Model::LevelWrapper;

void AbstractLevelManagementController::Inject(Engine::Injection& injection)
{
    injection.Get(mSettings);
    injection.Get(abstractProgressionHandler);
    injection.Get(mPreferences);
    injection.Optional(mScenes);
    // A plain pointer, so the container has to outlive its use here: it becomes the parent context
    // of the level scenes.
    mContext = &injection.GetContainer();
}

void AbstractLevelManagementController::Awake()
{
    // Gives the handler its way back to this controller. A missing handler is tolerated here and
    // in TriggerProgressionEvent, where the report is simply dropped.
    if (abstractProgressionHandler)
        abstractProgressionHandler->SetLevelManagementController(
            Engine::Ref<AbstractLevelManagementController>(this));
    if (IsOverrideLevelSet())
        Engine::Log::Info("{}", std::string("[") + TypeName() + "] An override level (\"" +
                                    mSettings->OverrideLoadLevel().LevelName() +
                                    "\") is set and will be loaded.");
    levelIndex = mPreferences->GetInt(LevelIndexKey, 0);
    // A progression below 1 (a damaged or hand-edited store) reads as the
    // first level; a negative index is repaired when it is first used.
    levelProgression = std::max(1, mPreferences->GetInt(LevelProgressionKey, 1));
}

bool AbstractLevelManagementController::IsOverrideLevelSet() const
{
    // Missing settings count as no override.
    return mSettings && mSettings->IsOverrideLoadLevelSet();
}

void AbstractLevelManagementController::OnDestroy()
{
    SaveIfAllowed();
}

int AbstractLevelManagementController::OrderedLevelCount() const
{
    return static_cast<int>(mSettings->orderedLevels.size());
}

const LevelWrapper& AbstractLevelManagementController::OrderedLevel(int index) const
{
    // Precondition: index is from 0 to OrderedLevelCount() - 1. A negative index would turn into a
    // huge one in the cast.
    return mSettings->orderedLevels[static_cast<std::size_t>(index)];
}

// Does not ask about the override itself; SaveIfAllowed is the gate, so internal callers go
// through that.
void AbstractLevelManagementController::OnSave()
{
    mPreferences->SetInt(LevelIndexKey, levelIndex);
    mPreferences->SetInt(LevelProgressionKey, levelProgression);
    mPreferences->Save();
}

void AbstractLevelManagementController::SaveIfAllowed()
{
    // While an override is set the stored counters stay untouched, so playing a forced level does
    // not alter the saved progress. The preferences check lets OnDestroy run on a controller that
    // was never injected.
    if (!IsOverrideLevelSet() && mPreferences)
        OnSave();
}

void AbstractLevelManagementController::Save()
{
    SaveIfAllowed();
}

void AbstractLevelManagementController::SetLevelIndex(int index)
{
    // Stored as given, with no range applied; GetLevelAtIndex has to cope with whatever arrives.
    levelIndex = index;
    SaveIfAllowed();
}

void AbstractLevelManagementController::SetLevelProgression(int level)
{
    levelProgression = level < 2 ? 1 : level;
    SaveIfAllowed();
}

void AbstractLevelManagementController::Clear()
{
    if (IsOverrideLevelSet())
        return;
    // Written directly and not through the two setters, which would flush the preferences twice
    // and call the virtual SetLevelIndex and OnSave.
    levelIndex = 0;
    mPreferences->SetInt(LevelIndexKey, 0);
    levelProgression = 1;
    mPreferences->SetInt(LevelProgressionKey, 1);
    mPreferences->Save();
    Engine::Log::Info("[LevelController] Cleared level to 0, level progression to 1.");
}

AbstractLevelManagementController::LevelRef AbstractLevelManagementController::FirstLoadedLevel() const
{
    if (!VL_VERIFY(!loadedLevels.empty(), "[{}] FirstLoadedLevel: no level is loaded", TypeName()))
        return {};
    return loadedLevels.front();
}

void AbstractLevelManagementController::TriggerProgressionEvent(const AbstractLevel& level,
                                                                EProgressionStatus status)
{
    if (abstractProgressionHandler)
        abstractProgressionHandler->OnLevelProgression(level, status);
}

Engine::Promise<AbstractLevelManagementController::LevelRef>
AbstractLevelManagementController::LoadCurrentLevel()
{
    // Checked before the catalogue, so an override loads even when the ordered list is empty.
    if (IsOverrideLevelSet())
        return LoadLevel(mSettings->OverrideLoadLevel());
    const LevelWrapper* entry = GetLevelAtIndex(levelIndex);
    if (!entry)
        return Engine::Rejected<LevelRef>(std::string("[") + TypeName() +
                                          "] The ordered levels list is empty; there is no level to load.");
    // A copy: the load outlives this call, the catalogue may be rebuilt.
    return LoadLevel(LevelWrapper(*entry));
}

void AbstractLevelManagementController::LoadCurrentLevel(std::function<void(LevelRef)> completed)
{
    LoadCurrentLevel()
        .Then(
            [completed = std::move(completed)](const LevelRef& level)
            {
                // An empty callback is accepted; the level loads all the same.
                if (completed)
                    completed(level);
            })
        .Done(TypeName());
}

// For a level named "Forest" at game time 12.5 the first id is "Forest 12.5", a second load in
// that frame gets "Forest 12.5 #2" and a third "Forest 12.5 #3".
std::string AbstractLevelManagementController::NewLevelId(const LevelWrapper& level)
{
    // Game time tells loads of the same level apart; two in the same frame
    // would share it, so a number is added until the id is free.
    const std::string base =
        level.LevelName() + " " + fmt::format("{}", static_cast<float>(GetWorld().GetTime().GameTime()));
    auto taken = [this](const std::string& id)
    {
        // Pending loads count too: their levels are not in loadedLevels yet, so checking that list
        // alone would hand out the same id twice.
        if (std::find(mIdsLoading.begin(), mIdsLoading.end(), id) != mIdsLoading.end())
            return true;
        return std::any_of(loadedLevels.begin(), loadedLevels.end(),
                           [&](const LevelRef& loaded) { return loaded && loaded->LevelInstanceId() == id; });
    };
    std::string id = base;
    for (int n = 2; taken(id); ++n)
        id = base + " #" + std::to_string(n);
    return id;
}

Engine::Promise<AbstractLevelManagementController::LevelRef>
AbstractLevelManagementController::LoadLevel(const LevelWrapper& level)
{
    if (!mScenes)
        return Engine::Rejected<LevelRef>(std::string("[") + TypeName() +
                                          "] No scene manager is bound; levels cannot be loaded.");
    const std::string id = NewLevelId(level);
    Engine::Log::Info("{}", std::string("[") + TypeName() + "] Loading level " + level.LevelName() +
                                " (scene name = \"" + level.sceneName + "\"). Assigned name in scene = \"" +
                                id + "\".");

    Engine::SceneLoadOptions options;
    options.parentContext = mContext;
    // Captured by value because the load outlives this call. The index and progression are those
    // at the start of the load, even if the counters change before the scene is ready.
    options.extraBindings = [id, name = level.LevelName(), index = levelIndex, progression = levelProgression,
                             generated = level.generatedLevel](Engine::Container& context)
    {
        // OnLevelSceneLoaded later looks for a root that reports this same id.
        context.BindValue(id, "Id");
        context.BindValue(name, "Name");
        context.BindValue(index, "LevelIndex");
        context.BindValue(progression, "LevelProgression");
        if (generated)
            context.BindInstance(generated);
    };

    // Reserves the id before the load starts; OnLevelSceneLoaded releases it on success and
    // failure alike.
    mIdsLoading.push_back(id);
    Engine::Promise<LevelRef> promise;
    std::shared_ptr<Engine::SceneLoad> load =
        mScenes->LoadScene(level.SceneToLoad(), Engine::ELoadMode::Additive, std::move(options));
    // A Ref and not a bare this: the controller may be destroyed during the load, and the promise
    // must still be settled then.
    Engine::Ref<AbstractLevelManagementController> self(this);
    // The subscription lives as long as the load, which the scene manager
    // keeps until it completes.
    (void)load->Completed.Subscribe(
        [self, id, sceneName = level.sceneName, promise](Engine::SceneLoad& done) mutable
        {
            if (AbstractLevelManagementController* controller = self.Get())
                controller->OnLevelSceneLoaded(done, id, sceneName, promise);
            else
                promise.Reject("The level manager was destroyed while level \"" + id + "\" was loading");
        });
    return promise;
}

void AbstractLevelManagementController::OnLevelSceneLoaded(Engine::SceneLoad& load, const std::string& id,
                                                           const std::string& sceneName,
                                                           Engine::Promise<LevelRef> promise)
{
    // Done before the early returns below, or a failed load would keep its id reserved.
    std::erase(mIdsLoading, id);
    const std::string prefix = std::string("[") + TypeName() + "] ";
    if (load.Failed())
    {
        const std::string why = load.Errors().empty() ? "unknown error" : load.Errors().front().Text();
        const std::string message = prefix + "Level scene \"" + sceneName + "\" could not be loaded: " + why;
        Engine::Log::Error("{}", message);
        promise.Reject(message);
        return;
    }

    std::vector<AbstractLevel*> matching;
    // Loading is additive, so the world may hold roots of other levels, even of the same scene
    // loaded twice. The type alone is not enough; the id tells them apart.
    for (AbstractLevel* candidate : GetWorld().FindObjectsOfType<AbstractLevel>())
        if (candidate->IsActiveAndEnabled() && candidate->LevelInstanceId() == id)
            matching.push_back(candidate);
    // Zero means the root is absent, inactive or carries another id; two or more would leave the
    // choice to chance.
    if (matching.size() != 1)
    {
        const std::string message = prefix + "Level scene \"" + sceneName +
                                    "\" must hold exactly one active level root (an AbstractLevel) for \"" +
                                    id + "\", but " + std::to_string(matching.size()) +
                                    " were found. The scene is unloaded again.";
        Engine::Log::Error("{}", message);
        // Nobody can reach the scene without its root: do not leave it behind.
        if (mScenes->IsLoaded(load.Scene()))
            mScenes->UnloadScene(load.Scene());
        // Not tied to the unload above: the caller hears of the failure without waiting for that
        // to complete.
        promise.Reject(message);
        return;
    }
    LevelRef level(matching.front());
    // Listed before the promise resolves, so a completion callback already finds the level in
    // LoadedLevels.
    loadedLevels.push_back(level);
    promise.Resolve(level);
}

Engine::Promise<> AbstractLevelManagementController::UnloadLevel(LevelRef level)
{
    AbstractLevel* target = level.Get();
    if (!target)
        return Engine::Rejected(std::string("[") + TypeName() +
                                "] Cannot unload a level that no longer exists.");
    Engine::Log::Info("{}", std::string("[") + TypeName() + "] Unloading level " + target->LevelInstanceId());
    // Removed before the scene is checked, so a level whose scene is not loaded leaves the list
    // even though the promise is rejected.
    std::erase(loadedLevels, level);
    // Read while the root still exists, since it goes away with its scene.
    const Engine::SceneId scene = target->Owner().Scene();
    if (!mScenes || !mScenes->IsLoaded(scene))
        return Engine::Rejected(std::string("[") + TypeName() + "] The scene of level " +
                                target->LevelInstanceId() + " is not loaded.");
    Engine::Promise<> promise;
    std::shared_ptr<Engine::SceneUnload> unload = mScenes->UnloadScene(scene);
    (void)unload->Completed.Subscribe([promise](Engine::SceneUnload&) mutable { promise.Resolve(); });
    return promise;
}

Engine::Promise<> AbstractLevelManagementController::UnloadAllLevels()
{
    // Starts resolved, so with no levels the caller gets a finished promise. With levels A and B,
    // the step for B is chained onto the promise of the step for A.
    Engine::Promise<> chain = Engine::Resolved();
    Engine::Ref<AbstractLevelManagementController> self(this);
    // Iterates over a copy because UnloadLevel erases from loadedLevels, which would invalidate an
    // iteration over the list itself.
    for (const LevelRef& level : std::vector<LevelRef>(loadedLevels))
        chain = chain.Then(
            [self, level]
            {
                // A level destroyed meanwhile has nothing left to unload.
                if (!level)
                    return Engine::Resolved();
                if (AbstractLevelManagementController* controller = self.Get())
                    return controller->UnloadLevel(level);
                // With the controller gone, the remaining steps resolve without unloading
                // anything.
                return Engine::Resolved();
            });
    return chain;
}

} // namespace LibraryOrlix::LevelManagement::Controller
