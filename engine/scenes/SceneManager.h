#pragma once

#include "engine/app/systems/ISceneSystem.h"
#include "engine/core/Event.h"
#include "engine/scenes/SceneLoad.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Container;
class GameObject;
class JsonDocument;
class Resources;
class World;
struct SceneDescription;

enum class ELoadMode
{
    // Replaces every loaded scene (objects marked to survive scene loads stay).
    Single,
    // Adds to the loaded scenes.
    Additive,
};

struct SceneLoadOptions
{
    // The context the scene's own context is a child of; null for a root
    // context (the main scene's).
    Container* parentContext = nullptr;
    // Extra registrations made in the scene's context before its installers
    // run ("Id", "Name", "LevelIndex", "LevelProgression" for a level).
    std::function<void(Container&)> extraBindings;
    bool allowActivation = true;
};

// The scenes of the game: a build list (index 0 the loader, 1 "Main Scene",
// then the levels), loads and unloads that complete at frame boundaries, and
// one dependency context per loaded scene. Main thread only; loading is
// spread over frames on the main thread (read and parse, build, activate).
class SceneManager final : public ISceneSystem
{
public:
    SceneManager(World& world, Resources& resources);
    ~SceneManager() override;

    // The context that scenes loaded without a parent context hang below
    // (the project context); null makes them roots.
    void SetRootContext(Container* context) { mRootContext = context; }

    // Resource paths of the scenes, by build index ("Scenes/Loader", ...).
    void SetBuildList(std::vector<std::string> scenes) { mBuildList = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return mBuildList; }
    // The build index of a scene named by its name or resource path; -1 when
    // it is not in the build list.
    int BuildIndexOf(std::string_view nameOrPath) const;

    // A scene by name (its file's "name"), by resource path, or by build
    // index. Each call starts a new load; several may be in flight.
    std::shared_ptr<SceneLoad> LoadScene(std::string_view nameOrPath, ELoadMode mode,
                                         SceneLoadOptions options = {});
    std::shared_ptr<SceneLoad> LoadScene(int buildIndex, ELoadMode mode, SceneLoadOptions options = {});
    // Destroys the scene's objects and its context (children first). The
    // context lives until the objects' OnDisable/OnDestroy have run at the
    // frame's destruction flush. Loads in flight below that context are
    // cancelled: they fail, with a reason. Unloading a scene that is still
    // loading cancels that load the same way; either unload completes at the
    // first frame boundary after the scene's objects are gone.
    std::shared_ptr<SceneUnload> UnloadScene(SceneId scene);

    bool IsLoaded(SceneId scene) const;
    std::vector<SceneId> LoadedScenes() const;
    SceneId FindScene(std::string_view name) const;
    const std::string& SceneName(SceneId scene) const;
    Container* ContextOf(SceneId scene) const;
    SceneId SceneOf(const GameObject& object) const;
    std::vector<GameObject*> RootsOf(SceneId scene) const;
    bool SetActiveScene(SceneId scene);
    bool SetActiveScene(std::string_view name);
    SceneId ActiveScene() const;

    Event<SceneId> SceneLoaded;
    Event<SceneId> SceneUnloaded;

    // ISceneSystem: one step of every operation in flight.
    void Advance() override;

private:
    struct Loaded;
    struct Pending;

    std::string ResolveResource(std::string_view nameOrPath) const;
    void Step(Pending& pending);
    bool Activate(Pending& pending);
    void Fail(Pending& pending);
    void Cancel(Pending& pending, const std::string& reason);
    void DestroyScene(SceneId scene);
    const Loaded* RetiringAncestor(const Container* context);

    World& mWorld;
    Resources& mResources;
    std::vector<std::string> mBuildList;
    std::vector<std::unique_ptr<Loaded>> mLoaded;
    std::vector<std::unique_ptr<Pending>> mPending;
    std::vector<std::shared_ptr<SceneUnload>> mUnloads;
    SceneId mNextScene = 1;
    Container* mRootContext = nullptr;
    // Unloaded scenes whose contexts wait for the destruction flush: a load
    // asked for under one of them (from its objects' OnDestroy) is cancelled.
    std::vector<std::weak_ptr<Loaded>> mRetiring;
};

} // namespace Engine
