#pragma once

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine
{

// Called for each component created in a batch, after every object and
// component of the batch exists and before any Awake: the dependency
// container fills the component's dependencies here.
using Injector = std::function<void(Component&)>;

// Every scene object of a running game, their lifecycle and their ticks.
// Main thread only. Objects and components created during a tick are not
// ticked in it; destruction is deferred to FlushDestroyed(), which the
// runtime calls once per frame after the late updates and tweens.
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() { return mTime; }
    const Time& GetTime() const { return mTime; }
    RoutineScheduler& Routines() { return mRoutines; }

    // A new empty object, active, under `parent` (local pose identity) or as
    // a root of the active scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deep copy of `original` and its subtree with every reference between
    // them pointing into the copy; references to anything outside stay as
    // they were. The copy keeps the original's local pose under `parent`.
    GameObject* Instantiate(GameObject& original, Transform* parent = nullptr,
                            const Injector* injector = nullptr);
    // Same, placed at a world position and rotation.
    GameObject* Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr, const Injector* injector = nullptr);

    // Marks for destruction at the end of the frame. The object (and its
    // subtree) stops ticking at once but stays readable until the flush.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The one point of the frame where destroyed objects really go away:
    // OnDisable and OnDestroy run, handles turn invalid, memory is freed.
    void FlushDestroyed();
    // Whether FlushDestroyed may run now (not inside a tick or a flush).
    bool CanFlush() const { return mDispatchDepth == 0 && !mFlushing; }

    // Keeps `keep` alive until the end of the next flush, after the
    // callbacks of everything destroyed before it: what a dying context owns
    // (its signal bus) stays usable by its objects' OnDisable and OnDestroy.
    // Released in the order given.
    void KeepUntilFlushed(std::shared_ptr<void> keep);

    // Groups creation: components added between Begin and End get injected,
    // then all their Awake, then all their OnEnable, when the outermost
    // batch ends. Scene loads and instantiate use this.
    void BeginBatch(const Injector* injector = nullptr);
    void EndBatch();

    // Frame phases, called by the runtime's frame function.
    void RunPendingStarts();
    void DispatchFixedUpdate();
    void DispatchUpdate();
    void DispatchLateUpdate();

    // Root objects in creation order (sibling order of the scene roots).
    const std::vector<GameObject*>& Roots();
    std::size_t ObjectCount() const { return mObjects.size(); }

    // Every component of type T under the roots, in root order and depth
    // first; template and loading holders are skipped.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    // Every running component (enabled and active: OnEnable ran without its
    // OnDisable) whose type is exactly T, in the order they were enabled,
    // into `out` (cleared first). Kept up to date as components are enabled
    // and disabled, so systems that visit all of one kind each frame need
    // not walk the scene. Templates and scenes still loading sit under
    // inactive holders: nothing of theirs runs.
    template <class T>
    void RunningOfType(std::vector<T*>& out) const;

    SceneId ActiveScene() const { return mActiveScene; }
    void SetActiveScene(SceneId scene) { mActiveScene = scene; }
    void SetObjectScene(GameObject& root, SceneId scene);

    // Destroys every object, now, with their OnDisable/OnDestroy (shutdown).
    void DestroyAllImmediately();

private:
    friend class GameObject;
    friend class Component;

    enum class ECallback
    {
        Awake,
        OnEnable,
        Start,
        Update,
        FixedUpdate,
        LateUpdate,
        OnDisable,
        OnDestroy,
    };

    void Call(Component& component, ECallback callback);
    void Register(Component& component);
    void OnActivationChanged(GameObject& top);
    void RefreshDestroyMarks(GameObject& top);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void EnableComponent(Component& component);
    void QueueStart(Component& component);
    void MarkRootListDirty() { mRootsDirty = true; }
    void AddRoot(GameObject& object);
    GameObject* CloneTree(GameObject& source, Transform* parent,
                          std::vector<std::pair<ObjectId, ObjectId>>& map);
    void Dispatch(std::vector<Component*>& list, ECallback callback);
    void DeleteObjectTree(GameObject& object);
    void DeleteComponent(Component& component);

    Time mTime;
    RoutineScheduler mRoutines{mTime};
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<GameObject*> mRoots;
    bool mRootsDirty = false;

    std::vector<Component*> mUpdateList;
    std::vector<Component*> mFixedList;
    std::vector<Component*> mLateList;
    std::vector<Component*> mSnapshot;
    std::unordered_map<std::type_index, std::vector<Component*>> mRunningByType;

    std::vector<ObjectId> mStartQueue;
    std::vector<ObjectId> mDestroyQueue;
    std::vector<std::shared_ptr<void>> mKeptUntilFlushed;

    struct BatchEntry
    {
        ObjectId component;
        const Injector* injector;
    };
    std::vector<BatchEntry> mBatch;
    std::vector<const Injector*> mInjectorStack;
    int mBatchDepth = 0;
    int mDispatchDepth = 0;
    bool mFlushing = false;
    SceneId mActiveScene = 0;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> found;
    for (GameObject* root : Roots())
        if (!root->IsHiddenFromFinds())
            for (T* typed : root->GetComponentsInChildren<T>(includeInactive))
                found.push_back(typed);
    return found;
}

template <class T>
void World::RunningOfType(std::vector<T*>& out) const
{
    out.clear();
    const auto found = mRunningByType.find(std::type_index(typeid(T)));
    if (found == mRunningByType.end())
        return;
    out.reserve(found->second.size());
    for (Component* component : found->second)
        out.push_back(static_cast<T*>(component));
}

template <class T>
T* World::FindObjectOfType(bool includeInactive)
{
    for (GameObject* root : Roots())
        if (!root->IsHiddenFromFinds())
            if (T* typed = root->GetComponentInChildren<T>(includeInactive))
                return typed;
    return nullptr;
}

} // namespace Engine
