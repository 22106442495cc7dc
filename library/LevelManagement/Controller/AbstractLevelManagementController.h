#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "library/LevelManagement/Controller/EProgressionStatus.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Container;
class Preferences;
class SceneLoad;
class SceneManager;
} // namespace Engine

namespace LibraryOrlix::LevelManagement::Model
{
class LevelManagementSettings;
class LevelWrapper;
} // namespace LibraryOrlix::LevelManagement::Model

namespace LibraryOrlix::LevelManagement::Controller
{

class AbstractProgressionHandler;

// The main context's level manager: which catalogue entry is played, its
// two persistent counters ("Level Index", 0-based; "Level Progression", the
// 1-based count of levels reached, repeats included), loading an entry's
// scene additively into a child of the context this controller was injected
// from, unloading it, and the progression reports.
//
// Dependencies: LevelManagementSettings, AbstractProgressionHandler,
// Engine::Preferences and Engine::SceneManager. The counters are read in
// Awake and written whenever they change (unless an override level is set,
// a development facility) and when the controller is destroyed.
class AbstractLevelManagementController : public Engine::Component
{
public:
    static constexpr std::string_view LevelIndexKey = "Level Index";
    static constexpr std::string_view LevelProgressionKey = "Level Progression";
    static constexpr std::string_view AssetMenu = "Level Management";

    // An endless run of entries; each call yields the next.
    using LevelWrapperEnumerator = std::function<const Model::LevelWrapper*()>;
    using LevelRef = Engine::Ref<Model::AbstractLevel>;

    void Inject(Engine::Injection& injection) override;

    int LevelIndex() const { return levelIndex; }
    int LevelProgression() const { return levelProgression; }
    // Stores `level`, any value below 2 as 1; saves.
    void SetLevelProgression(int level);
    // In load order.
    const std::vector<LevelRef>& LoadedLevels() const { return loadedLevels; }
    // Reported as a misuse (and empty) when no level is loaded.
    LevelRef FirstLoadedLevel() const;
    const std::shared_ptr<Model::LevelManagementSettings>& GetLevelManagementSettings() const
    {
        return mSettings;
    }
    // Read from the settings each time: the override may be set or cleared
    // after start-up (the developer console), and saving and loading must
    // follow the same answer.
    bool IsOverrideLevelSet() const;

    // The catalogue entry to play at `index`; null when there is none to
    // load (an empty catalogue).
    virtual const Model::LevelWrapper* GetLevelAtIndex(int index) = 0;
    virtual LevelWrapperEnumerator GetLevelWrapperEnumeratorFromCurrent() = 0;
    // Writes both counters and flushes the preferences.
    virtual void OnSave();
    virtual void SetLevelIndex(int index);
    // Advances after a won level.
    virtual void IncreaseLevel() = 0;

    void Save();
    // Back to index 0 and progression 1, stored at once. Nothing while an
    // override level is set.
    void Clear();
    void TriggerProgressionEvent(const Model::AbstractLevel& level, EProgressionStatus status);

    // Loads the entry at LevelIndex (the override entry when one is set) and
    // resolves with its root once the scene is loaded and awake. Rejected
    // when the catalogue is empty, the scene cannot be loaded, or it does
    // not hold exactly one active level root with the id of this load.
    Engine::Promise<LevelRef> LoadCurrentLevel();
    template <class T>
    Engine::Promise<Engine::Ref<T>> LoadCurrentLevel()
    {
        return Cast<T>(LoadCurrentLevel());
    }
    // The same with a completion callback, which is called only on success.
    void LoadCurrentLevel(std::function<void(LevelRef)> completed);
    Engine::Promise<LevelRef> LoadLevel(const Model::LevelWrapper& level);
    template <class T>
    Engine::Promise<Engine::Ref<T>> LoadLevel(const Model::LevelWrapper& level)
    {
        return Cast<T>(LoadLevel(level));
    }

    // Removes the level from LoadedLevels at once and resolves when its scene
    // is unloaded.
    Engine::Promise<> UnloadLevel(LevelRef level);
    // Every loaded level, one after the other in load order.
    Engine::Promise<> UnloadAllLevels();

protected:
    void Awake() override;
    void OnDestroy() override;

    // Saves unless an override level is set.
    void SaveIfAllowed();
    int OrderedLevelCount() const;
    const Model::LevelWrapper& OrderedLevel(int index) const;

    int levelIndex = 0;
    int levelProgression = 1;

private:
    template <class T>
    static Engine::Promise<Engine::Ref<T>> Cast(Engine::Promise<LevelRef> loaded)
    {
        return loaded.Then(
            [](const LevelRef& level) -> Engine::Ref<T>
            {
                T* typed = dynamic_cast<T*>(level.Get());
                if (!typed)
                    throw Engine::PromiseError("The loaded level root " + level->Owner().Name() +
                                               " is not of the requested type");
                return Engine::Ref<T>(typed);
            });
    }

    std::string NewLevelId(const Model::LevelWrapper& level);
    void OnLevelSceneLoaded(Engine::SceneLoad& load, const std::string& id, const std::string& sceneName,
                            Engine::Promise<LevelRef> promise);

    std::shared_ptr<Model::LevelManagementSettings> mSettings;
    Engine::Ref<AbstractProgressionHandler> abstractProgressionHandler;
    std::shared_ptr<Engine::Preferences> mPreferences;
    std::shared_ptr<Engine::SceneManager> mScenes;
    Engine::Container* mContext = nullptr;
    std::vector<LevelRef> loadedLevels;
    std::vector<std::string> mIdsLoading;
};

} // namespace LibraryOrlix::LevelManagement::Controller
