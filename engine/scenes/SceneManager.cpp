/*
 * Carries out scene loads and unloads as operations that Advance moves along. A load is queued as
 * a Pending, read, built under an inactive holder object and then activated, which creates its
 * context, injects its components, files a Loaded record and wakes the objects. An unload takes
 * that record out at once and marks the objects, while the world keeps the context until its next
 * destruction flush. Failure and cancellation both end in Fail. Callbacks may call back into the
 * manager, so lists are copied or searched again around them.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/InstallerRegistry.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/backend/JsonDocument.h"
#include "engine/scenes/backend/SceneBuilder.h"

#include <algorithm>

namespace Engine
{

// A scene from activation until its destruction flush. Members are destroyed in reverse order, so
// the context goes before the installers that filled it.
struct SceneManager::Loaded
{
    SceneId id = 0;
    std::string name;
    std::string resource;
    // The parent the caller asked for. It stays null when the scene hangs below mRootContext
    // instead, and DestroyScene compares it to find the scenes that must go first.
    Container* parentContext = nullptr;
    std::vector<std::unique_ptr<Installer>> installers;
    std::unique_ptr<Container> context;
};

struct SceneManager::Pending
{
    std::shared_ptr<SceneLoad> operation;
    ELoadMode mode = ELoadMode::Additive;
    SceneLoadOptions options;
    // 0 reads the document, 1 builds the objects, 2 waits for permission and activates.
    int stage = 0;
    // Set when the load was asked for under a context already on its way
    // out: it is cancelled at its first step, so Completed still reaches
    // whoever subscribes after LoadScene returns.
    std::string cancelled;
    std::shared_ptr<const JsonDocument> document;
    Ref<GameObject> holder;
    SceneDescription description;
};

namespace
{
// "Scenes/Loader.json" and "Scenes/Loader" both give "Loader". A name that is only ".json" is
// kept, since stripping it would leave nothing.
std::string Stem(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json")
        name.remove_suffix(5);
    return std::string(name);
}
} // namespace

SceneManager::SceneManager(World& world, Resources& resources) : mWorld(world), mResources(resources) {}

SceneManager::~SceneManager()
{
    for (const auto& pending : mPending)
        if (!pending->operation->mDone)
            if (GameObject* holder = pending->holder.Get())
                mWorld.Destroy(*holder);
    // One call can remove several records, because child scenes go first, so the last one is
    // looked up again each time.
    while (!mLoaded.empty())
        DestroyScene(mLoaded.back()->id);
    // The contexts wait for their objects' callbacks; run those now, while
    // the facilities they use are still there.
    if (mWorld.CanFlush())
        mWorld.FlushDestroyed();
}

// Accepts the full path or its stem: with "Scenes/Loader" in the list, "Loader" resolves to it.
// The first match wins, and a name not in the list is passed on unchanged as a resource path.
std::string SceneManager::ResolveResource(std::string_view nameOrPath) const
{
    for (const std::string& entry : mBuildList)
        if (entry == nameOrPath || Stem(entry) == nameOrPath)
            return entry;
    return std::string(nameOrPath);
}

int SceneManager::BuildIndexOf(std::string_view nameOrPath) const
{
    for (std::size_t i = 0; i < mBuildList.size(); ++i)
        if (mBuildList[i] == nameOrPath || Stem(mBuildList[i]) == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(std::string_view nameOrPath, ELoadMode mode,
                                                   SceneLoadOptions options)
{
    auto pending = std::make_unique<Pending>();
    pending->operation = std::make_shared<SceneLoad>();
    pending->operation->mResource = ResolveResource(nameOrPath);
    pending->operation->mName = Stem(pending->operation->mResource);
    pending->operation->mAllowActivation = options.allowActivation;
    // Given out before anything is read, so the caller can already unload the scene and thereby
    // cancel the load. Ids start at 1 because 0 means no scene.
    pending->operation->mScene = mNextScene++;
    pending->mode = mode;
    if (const Loaded* gone = RetiringAncestor(options.parentContext))
        pending->cancelled = "the context it was to load under (scene \"" + gone->name + "\") was unloaded";
    pending->options = std::move(options);
    std::shared_ptr<SceneLoad> operation = pending->operation;
    mPending.push_back(std::move(pending));
    return operation;
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(int buildIndex, ELoadMode mode, SceneLoadOptions options)
{
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= mBuildList.size())
    {
        auto failed = std::make_shared<SceneLoad>();
        failed->mDone = failed->mFailed = true;
        failed->mErrors.push_back({"", "",
                                   fmt::format("no scene at build index {} (the build list has {})",
                                               buildIndex, mBuildList.size())});
        Log::Forced(Log::ELevel::Error, failed->mErrors.back().message);
        return failed;
    }
    return LoadScene(mBuildList[static_cast<std::size_t>(buildIndex)], mode, std::move(options));
}

void SceneManager::Advance()
{
    // Unloads whose objects went away at a destruction flush since they were
    // asked for are complete.
    std::vector<std::shared_ptr<SceneUnload>> unloads;
    // Finished unloads are moved to a local list first: a Completed handler may call UnloadScene,
    // which adds to mUnloads and would upset a loop over it.
    std::erase_if(mUnloads,
                  [&](const std::shared_ptr<SceneUnload>& unload)
                  {
                      if (!unload->mObjectsGone)
                          return false;
                      unloads.push_back(unload);
                      return true;
                  });
    for (const auto& unload : unloads)
    {
        unload->mDone = true;
        unload->Completed.Invoke(*unload);
    }

    // One step for each load in flight, in the order they were asked for.
    const std::size_t count = mPending.size();
    // The count is taken before the loop, so a load requested by a callback during these steps
    // waits for the next Advance. Indexing is used because such a request can make mPending
    // reallocate.
    for (std::size_t i = 0; i < count && i < mPending.size(); ++i)
        Step(*mPending[i]);
    // Entries leave mPending only here, after the steps, so a load that is cancelled from within a
    // callback keeps its Pending until the loop is through.
    std::erase_if(mPending,
                  [](const std::unique_ptr<Pending>& pending) { return pending->operation->mDone; });
}

// Ends a load unsuccessfully; the caller has put the reasons in mErrors beforehand. mDone is set
// before Completed is raised, so a handler sees a finished load, and a second Fail or Cancel
// returns early.
void SceneManager::Fail(Pending& pending)
{
    SceneLoad& operation = *pending.operation;
    if (operation.mDone)
        return;
    if (GameObject* holder = pending.holder.Get())
        mWorld.Destroy(*holder);
    for (const LoadError& error : operation.mErrors)
        Log::Forced(Log::ELevel::Error, "Scene \"" + operation.mName + "\" refused: " + error.Text());
    operation.mDone = operation.mFailed = true;
    operation.Completed.Invoke(operation);
}

void SceneManager::Cancel(Pending& pending, const std::string& reason)
{
    SceneLoad& operation = *pending.operation;
    if (operation.mDone)
        return;
    operation.mErrors.push_back({operation.mResource, "$", "cancelled: " + reason});
    Fail(pending);
}

// Moves one load on. With activation allowed, the first Advance after LoadScene reads the file
// (0.45) and the second builds, reaches 0.9 and activates at once, ending at 1. With activation
// held back, later calls return from stage 2 until it is allowed.
void SceneManager::Step(Pending& pending)
{
    SceneLoad& operation = *pending.operation;
    if (operation.mDone)
        return; // cancelled since the last frame
    if (!pending.cancelled.empty())
        return Cancel(pending, pending.cancelled);
    switch (pending.stage)
    {
    case 0:
        if (pending.mode == ELoadMode::Single)
            for (SceneId scene : LoadedScenes())
                DestroyScene(scene);
        pending.document = mResources.Document(operation.mResource, operation.mErrors);
        if (!pending.document)
            return Fail(pending);
        if (pending.document->root.is_object() && pending.document->root.contains("name") &&
            pending.document->root["name"].is_string())
            operation.mName = pending.document->root["name"].get<std::string>();
        operation.mProgress = 0.45f;
        pending.stage = 1;
        return;
    case 1:
    {
        // Built under an inactive holder: nothing wakes before the context
        // exists and every component is injected.
        GameObject& holder = mWorld.CreateObject("Loading " + operation.mName);
        holder.SetActive(false);
        holder.SetHiddenFromFinds(true);
        // Tagged with the scene's id, so that DestroyScene finds the holder among the roots if the
        // scene is unloaded while waking.
        mWorld.SetObjectScene(holder, operation.mScene);
        pending.holder = holder.GetRef();
        SceneBuilder builder(mWorld, mResources, operation.mErrors);
        if (!builder.BuildScene(*pending.document, &holder.GetTransform(), pending.description))
            return Fail(pending);
        operation.mProgress = 0.9f;
        pending.stage = 2;
        [[fallthrough]];
    }
    case 2:
        if (!operation.mAllowActivation)
            return;
        Activate(pending);
        return;
    default:
        return;
    }
}

// Turns the built objects into a running scene. Until the record is filed in mLoaded, an error
// discards the context and fails the load. After that the objects wake, and their callbacks may
// unload the scene again. Returns true only when the operation has completed successfully.
bool SceneManager::Activate(Pending& pending)
{
    SceneLoad& operation = *pending.operation;
    auto loaded = std::make_unique<Loaded>();
    loaded->id = operation.mScene;
    loaded->name = operation.mName;
    loaded->resource = operation.mResource;
    // A parent in the options wins over mRootContext. With neither, the context is built straight
    // from the world and becomes a root.
    Container* parent = pending.options.parentContext ? pending.options.parentContext : mRootContext;
    loaded->parentContext = pending.options.parentContext;
    loaded->context = parent ? std::make_unique<Container>(*parent, operation.mName)
                             : std::make_unique<Container>(mWorld, operation.mName);
    Container& context = *loaded->context;
    context.SetScene(operation.mScene);
    try
    {
        // Runs first, so the installers can rely on what the caller bound.
        if (pending.options.extraBindings)
            pending.options.extraBindings(context);
        for (const SceneDescription::InstallerSpec& spec : pending.description.installers)
        {
            std::unique_ptr<Installer> installer;
            if (!spec.type.empty())
            {
                const InstallerRegistry::Entry* entry = InstallerRegistry::Global().Find(spec.type);
                if (entry)
                    installer = entry->create();
                else
                    operation.mErrors.push_back(
                        {operation.mResource, "$.installers", "unknown installer \"" + spec.type + "\""});
            }
            else
                installer = mResources.InstallerAsset(spec.asset, operation.mErrors);
            if (!installer)
                break;
            installer->InstallBindings(context);
            loaded->installers.push_back(std::move(installer));
        }
        if (operation.mErrors.empty())
        {
            // Services are bound before Start and before the components are injected, so
            // components can receive them whatever their place in the hierarchy. A service whose
            // type is not registered is passed over.
            for (Component* service : pending.description.services)
                if (const ComponentRegistry::Entry* entry =
                        ComponentRegistry::Global().Find(service->TypeName()))
                    entry->bind(context, *service);
            context.Start();
            pending.holder->Walk(
                [&](GameObject& object)
                {
                    for (const auto& component : object.Components())
                        context.InjectComponent(*component);
                    return true;
                });
        }
    }
    catch (const ContainerError& error)
    {
        operation.mErrors.push_back({operation.mResource, "$", error.what()});
    }
    if (!operation.mErrors.empty())
    {
        loaded.reset();
        Fail(pending);
        return false;
    }

    // Loaded (and active when no scene is) before it wakes: what Awake and
    // OnEnable create belongs to it, and its context can be looked up.
    mLoaded.push_back(std::move(loaded));
    if (mWorld.ActiveScene() == 0 || !IsLoaded(mWorld.ActiveScene()))
        mWorld.SetActiveScene(operation.mScene);

    // Wake the whole scene as one batch (every Awake, then every OnEnable),
    // then lift its roots out of the holder; they keep the scene.
    const Ref<GameObject> holder = pending.holder;
    holder->SetActive(true);
    if (operation.mDone || !IsLoaded(operation.mScene))
    {
        // A callback of the waking scene unloaded it (or its parent, which
        // cancelled it): its objects, holder included, are on their way out.
        if (IsLoaded(operation.mScene))
            DestroyScene(operation.mScene);
        // UnloadScene on a scene already in mLoaded destroys it but leaves the load operation
        // open, so it is finished here. If the parent's unload cancelled it, Fail has already run.
        if (!operation.mDone)
        {
            operation.mErrors.push_back(
                {operation.mResource, "$", "cancelled: the scene was unloaded while it was waking"});
            Fail(pending);
        }
        return false;
    }
    for (Transform* root : std::vector<Transform*>(holder->GetTransform().Children()))
        root->SetParent(nullptr, true);
    // Only after the roots have left it, or the scene would be destroyed along with the holder.
    mWorld.Destroy(*holder);

    operation.mProgress = 1.0f;
    operation.mDone = true;
    SceneLoaded.Invoke(operation.mScene);
    operation.Completed.Invoke(operation);
    return true;
}

// Destroys a loaded scene, or cancels one still loading, and returns an operation that finishes
// later. The flush drops the FlushMark, whose destructor sets mObjectsGone; the next Advance then
// sets mDone and raises Completed. An unknown id is reported, yet its operation completes the same
// way.
std::shared_ptr<SceneUnload> SceneManager::UnloadScene(SceneId scene)
{
    auto unload = std::make_shared<SceneUnload>();
    unload->mScene = scene;
    mUnloads.push_back(unload);
    // Done once the world has flushed what the unload destroyed.
    struct FlushMark
    {
        std::weak_ptr<SceneUnload> unload;
        ~FlushMark()
        {
            if (auto waiting = unload.lock())
                waiting->mObjectsGone = true;
        }
    };
    auto mark = std::make_shared<FlushMark>();
    mark->unload = unload;
    auto loading = std::find_if(mPending.begin(), mPending.end(),
                                [scene](const auto& pending) {
                                    return pending->operation->mScene == scene && !pending->operation->mDone;
                                });
    // Tested first because a scene that is waking is in both lists, and it then has a context and
    // a record to take down.
    if (IsLoaded(scene))
        DestroyScene(scene);
    else if (loading != mPending.end())
        Cancel(**loading, "the scene was unloaded before it finished loading");
    else
        VL_VERIFY(false, "Scene {} is not loaded; nothing to unload", scene);
    mWorld.KeepUntilFlushed(std::move(mark));
    return unload;
}

void SceneManager::DestroyScene(SceneId scene)
{
    auto found = std::find_if(mLoaded.begin(), mLoaded.end(),
                              [scene](const auto& loaded) { return loaded->id == scene; });
    if (found == mLoaded.end())
        return;
    // Scenes whose context is a child of this one's go first: a level's
    // context cannot outlive the main scene's.
    Container* context = (*found)->context.get();
    std::vector<SceneId> children;
    for (const auto& loaded : mLoaded)
        if (loaded->parentContext == context)
            children.push_back(loaded->id);
    for (SceneId child : children)
        DestroyScene(child);

    for (GameObject* root : std::vector<GameObject*>(mWorld.Roots()))
        if (root->Scene() == scene && !root->SurvivesSceneLoads())
            mWorld.Destroy(*root);
    // Destroying the children may have erased entries, so the earlier iterator can no longer be
    // used.
    found = std::find_if(mLoaded.begin(), mLoaded.end(),
                         [scene](const auto& loaded) { return loaded->id == scene; });
    if (found == mLoaded.end())
        return; // a child's callback unloaded it already
    std::shared_ptr<Loaded> gone = std::move(*found);
    mLoaded.erase(found);
    // Its objects are only marked: their OnDisable/OnDestroy at the flush may
    // still use the context and its bus, so those go after the flush.
    mWorld.KeepUntilFlushed(gone);
    mRetiring.push_back(gone);
    // The scene that has been loaded longest takes over, or 0 when none is left.
    if (mWorld.ActiveScene() == scene)
        mWorld.SetActiveScene(mLoaded.empty() ? 0 : mLoaded.front()->id);

    // A load in flight below this context would activate into a freed parent.
    std::vector<std::shared_ptr<SceneLoad>> below;
    // Collected first and looked up again below, because Cancel raises Completed and a handler may
    // queue another load in mPending.
    for (const auto& pending : mPending)
    {
        if (pending->operation->mDone)
            continue;
        // Walks the whole chain of parents, so a load under a per-object context inside this scene
        // is caught too.
        for (Container* node = pending->options.parentContext; node; node = node->Parent())
            if (node == context)
            {
                below.push_back(pending->operation);
                break;
            }
    }
    const std::string reason = "the context it was to load under (scene \"" + gone->name + "\") was unloaded";
    for (const auto& operation : below)
        for (const auto& pending : mPending)
            if (pending->operation == operation)
            {
                Cancel(*pending, reason);
                break;
            }
    SceneUnloaded.Invoke(scene);
}

// Finds an unloaded scene whose context is this one or one of its ancestors and has not been freed
// yet. Null gives null. The result points into a record that the world releases at the flush, so
// use it at once.
const SceneManager::Loaded* SceneManager::RetiringAncestor(const Container* context)
{
    std::erase_if(mRetiring, [](const std::weak_ptr<Loaded>& retiring) { return retiring.expired(); });
    for (const Container* node = context; node; node = node->Parent())
        for (const std::weak_ptr<Loaded>& retiring : mRetiring)
            if (auto loaded = retiring.lock(); loaded && loaded->context.get() == node)
                return loaded.get();
    return nullptr;
}

bool SceneManager::IsLoaded(SceneId scene) const
{
    return std::any_of(mLoaded.begin(), mLoaded.end(),
                       [scene](const auto& loaded) { return loaded->id == scene; });
}

std::vector<SceneId> SceneManager::LoadedScenes() const
{
    std::vector<SceneId> scenes;
    for (const auto& loaded : mLoaded)
        scenes.push_back(loaded->id);
    return scenes;
}

// Names need not be unique: the scene loaded first wins. 0 means none was found.
SceneId SceneManager::FindScene(std::string_view name) const
{
    for (const auto& loaded : mLoaded)
        if (loaded->name == name)
            return loaded->id;
    return 0;
}

const std::string& SceneManager::SceneName(SceneId scene) const
{
    static const std::string cNone;
    for (const auto& loaded : mLoaded)
        if (loaded->id == scene)
            return loaded->name;
    return cNone;
}

// Null for a load that has not reached activation as well as for an unknown id.
Container* SceneManager::ContextOf(SceneId scene) const
{
    for (const auto& loaded : mLoaded)
        if (loaded->id == scene)
            return loaded->context.get();
    return nullptr;
}

SceneId SceneManager::SceneOf(const GameObject& object) const
{
    return object.Scene();
}

std::vector<GameObject*> SceneManager::RootsOf(SceneId scene) const
{
    std::vector<GameObject*> roots;
    for (GameObject* root : mWorld.Roots())
        if (root->Scene() == scene && !root->IsDestroyPending())
            roots.push_back(root);
    return roots;
}

bool SceneManager::SetActiveScene(SceneId scene)
{
    if (!VL_VERIFY(IsLoaded(scene), "Scene {} is not loaded and cannot be made active", scene))
        return false;
    mWorld.SetActiveScene(scene);
    return true;
}

bool SceneManager::SetActiveScene(std::string_view name)
{
    const SceneId scene = FindScene(name);
    if (!VL_VERIFY(scene != 0, "No loaded scene is named \"{}\"", name))
        return false;
    return SetActiveScene(scene);
}

SceneId SceneManager::ActiveScene() const
{
    return mWorld.ActiveScene();
}

} // namespace Engine
