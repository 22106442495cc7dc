/*
 * Owns the scene objects and drives their components from creation through ticks to deletion.
 * Register either wakes a new component at once or, inside a batch, leaves it to the outermost
 * EndBatch; enabling queues its Start, which RunPendingStarts must run before the Dispatch calls
 * will tick it. Destroy just marks and queues, and FlushDestroyed later runs the callbacks,
 * unlinks and frees, which is why plain pointers stay usable during a tick. Callbacks may re-enter
 * most of this, so flags are set before a callback runs and queues are moved aside before they are
 * walked.
 */
#include "engine/scene/World.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{
namespace
{
const char* CallbackName(int callback)
{
    // Indexed by the numeric value of ECallback, so the order here must follow that enum.
    static const char* const cNames[] = {"Awake",       "OnEnable",   "Start",     "Update",
                                         "FixedUpdate", "LateUpdate", "OnDisable", "OnDestroy"};
    return cNames[callback];
}

// Points copied references at the copies of their targets; references to
// anything outside the copied subtree are left alone.
class RefRemapper final : public FieldVisitor
{
public:
    // The map is held by reference and must be sorted by the source id's slot index, as
    // Instantiate does, for the binary search below to work.
    explicit RefRemapper(const std::vector<std::pair<ObjectId, ObjectId>>& map) : mMap(map) {}

    void VisitRef(const char*, RefBase& ref, const RefTarget&) override
    {
        const ObjectId id = ref.Id();
        auto found =
            std::lower_bound(mMap.begin(), mMap.end(), id,
                             [](const auto& entry, ObjectId key) { return entry.first.index < key.index; });
        // The search compares slot indices alone, so the full id is checked here: a stale handle
        // to an earlier user of the same slot has another generation and is left as it was.
        if (found != mMap.end() && found->first == id)
            ref = RefBase(found->second);
    }

private:
    const std::vector<std::pair<ObjectId, ObjectId>>& mMap;
};
} // namespace

World::World() = default;

World::~World()
{
    // Runs first, so that OnDisable and OnDestroy still find the world's members in place.
    DestroyAllImmediately();
    mRoutines.Clear();
}

void World::Call(Component& component, ECallback callback)
{
    try
    {
        switch (callback)
        {
        case ECallback::Awake:
            component.Awake();
            break;
        case ECallback::OnEnable:
            component.OnEnable();
            break;
        case ECallback::Start:
            component.Start();
            break;
        case ECallback::Update:
            component.Update();
            break;
        case ECallback::FixedUpdate:
            component.FixedUpdate();
            break;
        case ECallback::LateUpdate:
            component.LateUpdate();
            break;
        case ECallback::OnDisable:
            component.OnDisable();
            break;
        case ECallback::OnDestroy:
            component.OnDestroy();
            break;
        }
    }
    catch (const std::exception& error)
    {
        // One broken component must not stop the others: log and go on.
        Log::Forced(Log::ELevel::Error, fmt::format("[{}] {} on \"{}\" failed: {}", component.TypeName(),
                                                    CallbackName(static_cast<int>(callback)),
                                                    component.Owner().Name(), error.what()));
    }
}

GameObject& World::CreateObject(std::string name, Transform* parent)
{
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& created = *object;
    // Records the object's place in mObjects, so DeleteObjectTree can remove it without a search.
    created.mWorldIndex = mObjects.size();
    mObjects.push_back(std::move(object));
    if (parent)
    {
        // Linked by hand instead of through SetParent: a new object has no world pose to keep and
        // no components to notify. It starts with identity local values, so it appears at the
        // parent's pose.
        created.mTransform.mParent = parent;
        parent->mChildren.push_back(&created.mTransform);
        created.mTransform.MarkDirty();
        created.mActiveInHierarchy = parent->Owner().mActiveInHierarchy;
    }
    else
    {
        created.mScene = mActiveScene;
        AddRoot(created);
    }
    return created;
}

void World::AddRoot(GameObject& object)
{
    // Roots() drops parented objects lazily, so an object that was parented and then released may
    // still be listed; the flag prevents a second entry.
    if (object.mInRootList)
        return;
    object.mInRootList = true;
    mRoots.push_back(&object);
}

const std::vector<GameObject*>& World::Roots()
{
    if (mRootsDirty)
    {
        std::erase_if(mRoots,
                      [](GameObject* object)
                      {
                          if (object->mTransform.Parent() == nullptr)
                              return false;
                          // Cleared so that AddRoot can list the object again if it later loses
                          // its parent.
                          object->mInRootList = false;
                          return true;
                      });
        mRootsDirty = false;
    }
    return mRoots;
}

void World::SetObjectScene(GameObject& root, SceneId scene)
{
    if (VL_VERIFY(!root.mTransform.Parent(),
                  "Only a root object can be moved to a scene; \"{}\" has a parent", root.Name()))
        root.mScene = scene;
}

void World::Register(Component& component)
{
    if (HasTick(component.mTicks, ETick::Update))
        mUpdateList.push_back(&component);
    if (HasTick(component.mTicks, ETick::FixedUpdate))
        mFixedList.push_back(&component);
    if (HasTick(component.mTicks, ETick::LateUpdate))
        mLateList.push_back(&component);

    if (mBatchDepth > 0)
    {
        // The flag holds back Awake even if the object is activated before the batch ends. The
        // entry keeps an id, since the component may be gone by then, and takes the injector of
        // the innermost open batch.
        component.mInBatch = true;
        mBatch.push_back({component.Id(), mInjectorStack.empty() ? nullptr : mInjectorStack.back()});
        return;
    }
    // On an inactive object nothing runs yet; OnActivationChanged wakes the component when the
    // object turns active.
    if (component.Owner().IsActiveInHierarchy())
    {
        ActivateComponent(component);
        EnableComponent(component);
    }
}

void World::ActivateComponent(Component& component)
{
    if (component.mAwoken || component.mInBatch || component.mDestroyPending)
        return;
    // Set before the call, so a callback that leads back here cannot run Awake twice, and an Awake
    // that throws is not tried again.
    component.mAwoken = true;
    Call(component, ECallback::Awake);
}

void World::EnableComponent(Component& component)
{
    if (component.mRunning || !component.mAwoken || !component.mEnabled || component.mDestroyPending ||
        !component.Owner().IsActiveInHierarchy())
        return;
    // Marked and listed before OnEnable, so a callback that disables its own component finds a
    // consistent state to undo. Start may then still be queued, but RunPendingStarts checks
    // mRunning again.
    component.mRunning = true;
    // Keyed by the exact dynamic type: an instance of a derived class is listed under that class,
    // not under its base.
    mRunningByType[std::type_index(typeid(component))].push_back(&component);
    Call(component, ECallback::OnEnable);
    QueueStart(component);
}

void World::DeactivateComponent(Component& component)
{
    // Makes repeated calls harmless and guarantees the search below finds an entry, since mRunning
    // and the list change together.
    if (!component.mRunning)
        return;
    component.mRunning = false;
    // In order: systems visit them as they were enabled.
    std::vector<Component*>& running = mRunningByType[std::type_index(typeid(component))];
    running.erase(std::find(running.begin(), running.end(), &component));
    Call(component, ECallback::OnDisable);
}

void World::QueueStart(Component& component)
{
    if (component.mStarted || component.mStartQueued)
        return;
    component.mStartQueued = true;
    mStartQueue.push_back(component.Id());
}

void World::OnActivationChanged(GameObject& top)
{
    std::vector<GameObject*> turnedOn;
    std::vector<GameObject*> turnedOff;
    // The new states of the whole subtree are settled before the first callback, so no callback
    // sees a half-updated tree.
    auto recompute = [&](auto& self, GameObject& object) -> void
    {
        const Transform* parent = object.mTransform.Parent();
        const bool state = object.mActiveSelf && (!parent || parent->Owner().mActiveInHierarchy);
        // For example, turning a parent off does not descend into a child that was already
        // switched off by its own mActiveSelf.
        if (state == object.mActiveInHierarchy)
            return; // unchanged here means unchanged below
        object.mActiveInHierarchy = state;
        (state ? turnedOn : turnedOff).push_back(&object);
        for (Transform* child : object.mTransform.Children())
            self(self, child->Owner());
    };
    recompute(recompute, top);

    // A callback on the way may turn an object back on; what it turned on
    // again is running and must stay so.
    for (GameObject* object : turnedOff)
    {
        // Walked by index because a callback may add components and reallocate the vector.
        for (std::size_t i = 0; i < object->mComponents.size() && !object->mActiveInHierarchy; ++i)
        {
            Component& component = *object->mComponents[i];
            mRoutines.StopHostRoutines(component.Id());
            DeactivateComponent(component);
        }
    }
    // As in a batch: every Awake of the newly active subtree, then every
    // OnEnable. A callback may change activation again; each call re-checks.
    for (GameObject* object : turnedOn)
        for (std::size_t i = 0; i < object->mComponents.size(); ++i)
            if (object->mActiveInHierarchy)
                ActivateComponent(*object->mComponents[i]);
    // No check of the object's state is needed here; EnableComponent makes it, along with the
    // awake and pending checks.
    for (GameObject* object : turnedOn)
        for (std::size_t i = 0; i < object->mComponents.size(); ++i)
            EnableComponent(*object->mComponents[i]);
}

// Batches nest, and a null injector is pushed too, so an inner batch without one does not use the
// outer one. The injector is kept as a pointer and must outlive the outermost EndBatch, where it
// is called.
void World::BeginBatch(const Injector* injector)
{
    ++mBatchDepth;
    mInjectorStack.push_back(injector);
}

void World::EndBatch()
{
    if (!VL_VERIFY(mBatchDepth > 0, "EndBatch without BeginBatch"))
        return;
    mInjectorStack.pop_back();
    // With two batches open, the first EndBatch goes from 2 to 1 and returns; the second reaches 0
    // and wakes the components of both.
    if (--mBatchDepth > 0)
        return;

    // Taken out first, because the depth is now 0 and a callback may open a batch of its own,
    // which would fill mBatch again.
    std::vector<BatchEntry> batch = std::move(mBatch);
    mBatch.clear();
    std::vector<Component*> components;
    components.reserve(batch.size());
    for (const BatchEntry& entry : batch)
    {
        auto* component = static_cast<Component*>(Object::Resolve(entry.component));
        if (!component)
            continue;
        // Listed before injection, so a component whose injection fails is still woken. Injection
        // of the whole batch comes before the first Awake, which can thus count on its neighbours
        // having been injected as well.
        components.push_back(component);
        if (entry.injector && *entry.injector)
        {
            try
            {
                (*entry.injector)(*component);
            }
            catch (const std::exception& error)
            {
                Log::Forced(Log::ELevel::Error,
                            fmt::format("[{}] injection on \"{}\" failed: {}", component->TypeName(),
                                        component->Owner().Name(), error.what()));
            }
        }
    }
    // Resolve again between passes: an Awake may destroy another component,
    // which stays alive until the flush, so plain pointers are safe here.
    for (Component* component : components)
        component->mInBatch = false;
    // Three separate passes: with the in-batch flags cleared everywhere, each Awake runs before
    // this loop's first OnEnable, so OnEnable may use other components of the batch.
    for (Component* component : components)
        if (component->Owner().IsActiveInHierarchy())
            ActivateComponent(*component);
    for (Component* component : components)
        EnableComponent(*component);
}

void World::RunPendingStarts()
{
    // Starts of components created by a Start run in the same pass, so that a
    // template spawned in Start is live on the same first frame. Bounded, in
    // case Start keeps creating components that create more.
    for (int round = 0; round < 16 && !mStartQueue.empty(); ++round)
    {
        // Moved aside so that a Start can queue others without disturbing this loop; they run in
        // the next round. Whatever is left after 16 rounds stays queued for the next call.
        std::vector<ObjectId> queue = std::move(mStartQueue);
        mStartQueue.clear();
        for (ObjectId id : queue)
        {
            auto* component = static_cast<Component*>(Object::Resolve(id));
            if (!component)
                continue;
            // Cleared even when Start is skipped below, so a component that is disabled now can be
            // queued again when it is next enabled.
            component->mStartQueued = false;
            if (component->mStarted || !component->mRunning || component->mDestroyPending)
                continue;
            component->mStarted = true;
            Call(*component, ECallback::Start);
        }
    }
}

void World::Dispatch(std::vector<Component*>& list, ECallback callback)
{
    // A nested dispatch would overwrite mSnapshot while the outer loop is still walking it.
    VL_ASSERT(mDispatchDepth == 0, "Tick dispatch is not re-entrant");
    ++mDispatchDepth;
    // A stable snapshot: components added during the tick wait for the next
    // one; destroyed ones are skipped but stay allocated until the flush.
    mSnapshot.assign(list.begin(), list.end());
    for (Component* component : mSnapshot)
    {
        // Checked at each turn, since an earlier component in the same tick may have disabled or
        // destroyed this one. A component whose Start has not run yet misses the tick.
        if (component->mDestroyPending || !component->mRunning || !component->mStarted)
            continue;
        Call(*component, callback);
    }
    --mDispatchDepth;
}

void World::DispatchFixedUpdate()
{
    Dispatch(mFixedList, ECallback::FixedUpdate);
}

void World::DispatchUpdate()
{
    Dispatch(mUpdateList, ECallback::Update);
}

void World::DispatchLateUpdate()
{
    Dispatch(mLateList, ECallback::LateUpdate);
}

// Copies the subtree under `parent` and records source and copy ids of objects and components in
// `map`. It must run inside a batch, or components could wake before their references are
// remapped.
GameObject* World::CloneTree(GameObject& source, Transform* parent,
                             std::vector<std::pair<ObjectId, ObjectId>>& map)
{
    // List the source subtree before creating anything: `parent` may lie
    // inside it, and the copy must not copy itself.
    struct Node
    {
        GameObject* source;
        std::size_t parentIndex;
    };
    std::vector<Node> nodes;
    auto gather = [&](auto& self, GameObject& object, std::size_t parentIndex) -> void
    {
        // Parents are listed before their children, so copies[parentIndex] exists when it is
        // needed. For A holding B and D, with C under B, the order A, B, C, D has parent indices
        // SIZE_MAX, 0, 1, 0.
        const std::size_t index = nodes.size();
        nodes.push_back({&object, parentIndex});
        for (Transform* child : object.mTransform.Children())
            self(self, child->Owner(), index);
    };
    gather(gather, source, SIZE_MAX);

    std::vector<GameObject*> copies;
    copies.reserve(nodes.size());
    for (const Node& node : nodes)
    {
        Transform* copyParent = node.parentIndex == SIZE_MAX ? parent : &copies[node.parentIndex]->mTransform;
        GameObject& from = *node.source;
        GameObject& copy = CreateObject(from.mName, copyParent);
        copy.mActiveSelf = from.mActiveSelf;
        // CreateObject took over the parent's state alone; this adds the source's own switch.
        // Written directly because the copy has no components to call yet.
        copy.mActiveInHierarchy = from.mActiveSelf && (!copyParent || copyParent->Owner().mActiveInHierarchy);
        copy.mLayer = from.mLayer;
        copy.mTag = from.mTag;
        copy.mTransform.mLocalPosition = from.mTransform.mLocalPosition;
        copy.mTransform.mLocalRotation = from.mTransform.mLocalRotation;
        copy.mTransform.mLocalScale = from.mTransform.mLocalScale;
        copy.mTransform.MarkDirty();
        map.emplace_back(from.Id(), copy.Id());
        for (std::size_t i = 0; i < from.mComponents.size(); ++i)
        {
            const Component& original = *from.mComponents[i];
            std::unique_ptr<Component> clone = original.Clone();
            map.emplace_back(original.Id(), clone->Id());
            copy.AddComponent(std::move(clone), original.mTicks, false);
        }
        copies.push_back(&copy);
    }
    return copies.front();
}

GameObject* World::Instantiate(GameObject& original, Transform* parent, const Injector* injector)
{
    // Checked before BeginBatch, so that the early return does not leave a batch open.
    if (!VL_VERIFY(!parent || !parent->Owner().mDeleting, "Cannot instantiate \"{}\" under a deleted parent",
                   original.Name()))
        return nullptr;
    BeginBatch(injector);
    std::vector<std::pair<ObjectId, ObjectId>> map;
    GameObject* copy = CloneTree(original, parent, map);
    // RefRemapper searches by source slot index. The sources are alive together, so each index
    // occurs once.
    std::sort(map.begin(), map.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    RefRemapper remapper(map);
    copy->Walk(
        [&](GameObject& object)
        {
            for (const auto& component : object.mComponents)
                component->Reflect(remapper);
            return true;
        });
    // Last on purpose: injection and Awake run from here and must see references that already
    // point into the copy.
    EndBatch();
    return copy;
}

GameObject* World::Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent, const Injector* injector)
{
    // Place the copy before its components wake, so Awake sees the final pose.
    BeginBatch(injector);
    // The inner call's EndBatch merely lowers the depth, since the batch above is still open. The
    // pose is given in world space, also when there is a parent.
    GameObject* copy = Instantiate(original, parent, injector);
    if (copy)
        copy->GetTransform().SetPositionAndRotation(position, rotation);
    EndBatch();
    return copy;
}

void World::Destroy(GameObject& object)
{
    // Queued even when an ancestor already dooms it: it may be moved out of
    // that tree before the flush, and its own request must still hold.
    if (object.mDestroyRequested)
        return;
    object.mDestroyRequested = true;
    object.Walk(
        [](GameObject& node)
        {
            node.mDestroyPending = true;
            for (const auto& component : node.mComponents)
                component->mDestroyPending = true;
            return true;
        });
    // No callback runs here. The queue keeps an id, so a target freed earlier along with an
    // ancestor simply fails to resolve at the flush.
    mDestroyQueue.push_back(object.Id());
}

void World::Destroy(Component& component)
{
    if (component.mDestroyRequested)
        return;
    component.mDestroyRequested = true;
    component.mDestroyPending = true;
    mDestroyQueue.push_back(component.Id());
}

// Recomputes the pending marks after an object's parent has changed. A child doomed by its old
// parent alone is spared under a live one; one that was itself passed to Destroy stays doomed, and
// one moved under a doomed parent becomes doomed.
void World::RefreshDestroyMarks(GameObject& top)
{
    const Transform* parent = top.mTransform.Parent();
    const bool inherited = parent && parent->Owner().mDestroyPending;
    if (top.mDestroyPending == (top.mDestroyRequested || inherited))
        return; // unchanged here means unchanged below
    if (top.mDestroyPending && mFlushing)
    {
        // Its tree's callbacks may already have run: leaving now is too late
        // to survive, so it is destroyed on its own, callbacks included.
        Destroy(top);
        return;
    }
    auto refresh = [&](auto& self, GameObject& node, bool parentPending) -> void
    {
        node.mDestroyPending = node.mDestroyRequested || parentPending;
        for (const auto& component : node.mComponents)
        {
            const bool wasPending = component->mDestroyPending;
            // A component with its own destroy request stays pending even when its object is
            // spared.
            component->mDestroyPending = component->mDestroyRequested || node.mDestroyPending;
            // Its Start may have been skipped while it was doomed.
            if (wasPending && !component->mDestroyPending && component->mRunning)
                QueueStart(*component);
        }
        for (Transform* child : node.mTransform.Children())
            self(self, child->Owner(), node.mDestroyPending);
    };
    refresh(refresh, top, inherited);
}

// Erasing the owning pointer runs the destructor, so `component` must not be used after this
// returns.
void World::DeleteComponent(Component& component)
{
    GameObject& owner = component.Owner();
    auto found = std::find_if(owner.mComponents.begin(), owner.mComponents.end(),
                              [&](const auto& held) { return held.get() == &component; });
    if (found != owner.mComponents.end())
        owner.mComponents.erase(found);
}

void World::DeleteObjectTree(GameObject& object)
{
    // Children first, so no node is ever left pointing at a freed parent.
    while (!object.mTransform.mChildren.empty())
        DeleteObjectTree(object.mTransform.mChildren.back()->Owner());
    // Also removes the node from its parent's child list, which is what lets the caller's loop
    // above come to an end.
    object.mTransform.DetachFromParent();
    // Components go while their object still exists, so their destructors can reach the owner.
    object.mComponents.clear();
    const std::size_t index = object.mWorldIndex;
    // The last object fills the gap, so removal needs no shifting: deleting index 1 of 5 moves
    // object 4 to slot 1 and updates its mWorldIndex. The order of mObjects is therefore not
    // stable.
    if (index != mObjects.size() - 1)
    {
        std::swap(mObjects[index], mObjects.back());
        mObjects[index]->mWorldIndex = index;
    }
    // This frees `object` itself; nothing may touch it from here on.
    mObjects.pop_back();
}

void World::FlushDestroyed()
{
    if (!VL_VERIFY(mDispatchDepth == 0 && !mFlushing, "FlushDestroyed called during a tick or a flush"))
        return;
    mFlushing = true;
    while (!mDestroyQueue.empty() || !mKeptUntilFlushed.empty())
    {
        // Kept items are released once no destruction is waiting. Both lists are moved out before
        // use, because a release or a callback may add to them, and the outer loop then takes
        // another round.
        if (mDestroyQueue.empty())
        {
            // Everything that could still use them has had its callbacks.
            // Releasing may destroy more (a context's objects): next round.
            std::vector<std::shared_ptr<void>> kept = std::move(mKeptUntilFlushed);
            mKeptUntilFlushed.clear();
            for (std::shared_ptr<void>& keep : kept)
                keep.reset();
            continue;
        }
        std::vector<ObjectId> queue = std::move(mDestroyQueue);
        mDestroyQueue.clear();

        // 1. Callbacks, while everything is still intact. They may destroy
        //    more; that joins the next round.
        std::vector<Object*> doomed;
        for (ObjectId id : queue)
        {
            Object* target = Object::Resolve(id);
            if (!target)
                continue;
            doomed.push_back(target);
            auto finish = [this](Component& component)
            {
                // A component may be reached twice, for example when it and its object were both
                // destroyed; the flag lets its callbacks run once.
                if (component.mFinished)
                    return;
                component.mFinished = true;
                mRoutines.StopHost(component.Id());
                // OnDisable comes before OnDestroy, and a component that never had its Awake gets
                // no OnDestroy.
                DeactivateComponent(component);
                if (component.mAwoken)
                    Call(component, ECallback::OnDestroy);
            };
            if (auto* object = dynamic_cast<GameObject*>(target))
            {
                // Listed first: a callback may move objects of the tree.
                std::vector<ObjectId> components;
                object->Walk(
                    [&](GameObject& node)
                    {
                        for (const auto& component : node.mComponents)
                            components.push_back(component->Id());
                        return true;
                    });
                // Resolved one by one, since the ids were gathered before any of these callbacks
                // ran.
                for (ObjectId componentId : components)
                    if (auto* component = static_cast<Component*>(Object::Resolve(componentId)))
                        finish(*component);
            }
            else
                finish(*static_cast<Component*>(target));
        }

        // 2. Unlink from every list that holds plain pointers.
        for (Object* target : doomed)
        {
            if (auto* object = dynamic_cast<GameObject*>(target))
            {
                // Walked again instead of reusing the list from step 1, because callbacks may have
                // changed the tree. From here on Instantiate refuses these objects as parents.
                object->Walk(
                    [](GameObject& node)
                    {
                        node.mDeleting = true;
                        for (const auto& component : node.mComponents)
                            component->mDeleting = true;
                        return true;
                    });
            }
            else
                static_cast<Component*>(target)->mDeleting = true;
        }
        auto deleting = [](Component* component) { return component->mDeleting; };
        // The tick lists hold plain pointers and must be swept before anything is freed.
        // mRunningByType is not swept here, since DeactivateComponent took the finished components
        // out of it.
        std::erase_if(mUpdateList, deleting);
        std::erase_if(mFixedList, deleting);
        std::erase_if(mLateList, deleting);
        std::erase_if(mRoots, [](GameObject* object) { return object->mDeleting; });

        // 3. Free. A target inside a subtree freed earlier in this loop is
        //    caught by resolving its id again.
        for (ObjectId id : queue)
        {
            Object* target = Object::Resolve(id);
            if (!target)
                continue;
            // The queue mixes objects and components; the cast tells them apart.
            if (auto* object = dynamic_cast<GameObject*>(target))
                DeleteObjectTree(*object);
            else
                DeleteComponent(*static_cast<Component*>(target));
        }
    }
    mFlushing = false;
}

// Holds a shared resource until a flush has run the callbacks of what was queued for destruction.
// A null pointer is ignored.
void World::KeepUntilFlushed(std::shared_ptr<void> keep)
{
    if (keep)
        mKeptUntilFlushed.push_back(std::move(keep));
}

void World::DestroyAllImmediately()
{
    // Destroying the roots dooms their descendants too. As this ends in FlushDestroyed, it must
    // not be called during a tick or a flush.
    for (GameObject* root : std::vector<GameObject*>(Roots()))
        Destroy(*root);
    FlushDestroyed();
}

} // namespace Engine
