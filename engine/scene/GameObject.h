#pragma once

#include "engine/core/Assert.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class World;

// Identifies a loaded scene; 0 is "no scene" (objects not yet placed).
using SceneId = std::uint32_t;

// A scene object: a name, an activation flag, a layer and a tag, one
// Transform, and the components that give it behaviour. Created, copied and
// destroyed through its World; refer to it across frames with Ref<GameObject>.
class GameObject final : public Object
{
public:
    ~GameObject() override;

    World& GetWorld() const { return *mWorld; }
    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    Ref<GameObject> GetRef() { return Ref<GameObject>(this); }

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    // "name (GameObject)" style text for logs.
    std::string Description() const;

    int Layer() const { return mLayer; }
    // Refuses (and reports) numbers outside 0..31 and names not in the table.
    bool SetLayer(int layer);
    bool SetLayer(std::string_view layerName);
    // This object and every descendant, inactive ones included.
    void SetLayerRecursively(int layer);

    // The object's own flag, as authored.
    bool ActiveSelf() const { return mActiveSelf; }
    // Own flag and every ancestor's.
    bool IsActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    // The loaded scene the object belongs to: its root's. An object that is
    // unparented keeps the scene it was in.
    SceneId Scene() const;
    // Holders of templates and of scenes still loading: their subtrees are
    // not part of the game yet, so finds across the world skip them.
    bool IsHiddenFromFinds() const { return mHiddenFromFinds; }
    void SetHiddenFromFinds(bool hidden) { mHiddenFromFinds = hidden; }
    // Objects marked so are kept when the scenes are replaced by a full load.
    bool SurvivesSceneLoads() const { return mSurvivesSceneLoads; }
    void SetSurvivesSceneLoads(bool survive);

    // Adds a component. Returns null (and reports) when the type allows one
    // per object and the object already has one, or the object is being
    // destroyed. Outside a world batch, Awake and OnEnable run before return.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds an already built component (loaders and copies).
    Component* AddComponent(std::unique_ptr<Component> component, ETick ticks, bool disallowMultiple);

    // Lookups. Components with destruction pending are still found, as in the
    // engines this mirrors; check IsDestroyPending() where that matters.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false);
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false);
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false);

    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // Depth-first, self first. The callback returns false to skip a subtree.
    template <class F>
    void Walk(F&& visit, bool includeInactive = true);

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name);
    void OnParentChanged(bool wasActiveInHierarchy, SceneId oldScene);

    World* mWorld;
    std::string mName;
    std::string mTag = "Untagged";
    Transform mTransform{*this};
    std::vector<std::unique_ptr<Component>> mComponents;
    std::size_t mWorldIndex = 0;
    SceneId mScene = 0;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mSurvivesSceneLoads = false;
    bool mDeleting = false;
    bool mHiddenFromFinds = false;
    bool mInRootList = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AddComponent(std::move(component), T::cTicks, T::cDisallowMultiple));
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& component : mComponents)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : mComponents)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            found.push_back(typed);
    return found;
}

template <class F>
void GameObject::Walk(F&& visit, bool includeInactive)
{
    if (!includeInactive && !mActiveInHierarchy)
        return;
    if (!visit(*this))
        return;
    // Index loop: a visit may not add children, but copying the list would
    // cost an allocation per node on a hot path.
    const auto& children = mTransform.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->Owner().Walk(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive)
{
    T* found = nullptr;
    Walk(
        [&](GameObject& object)
        {
            if (!found)
                found = object.GetComponent<T>();
            return !found;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive)
{
    std::vector<T*> found;
    Walk(
        [&](GameObject& object)
        {
            for (const auto& component : object.mComponents)
                if (auto* typed = dynamic_cast<T*>(component.get()))
                    found.push_back(typed);
            return true;
        },
        includeInactive);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive)
{
    for (Transform* node = &mTransform; node; node = node->Parent())
    {
        GameObject& object = node->Owner();
        if (!includeInactive && !object.mActiveInHierarchy)
            continue;
        if (T* found = object.GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive)
{
    std::vector<T*> found;
    for (Transform* node = &mTransform; node; node = node->Parent())
    {
        GameObject& object = node->Owner();
        if (!includeInactive && !object.mActiveInHierarchy)
            continue;
        for (T* typed : object.GetComponents<T>())
            found.push_back(typed);
    }
    return found;
}

} // namespace Engine
