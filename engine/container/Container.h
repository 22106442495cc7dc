#pragma once

#include "engine/container/Binding.h"
#include "engine/container/ContainerError.h"
#include "engine/container/Installer.h"
#include "engine/container/SignalBus.h"
#include "engine/container/TypeId.h"
#include "engine/container/TypeName.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine
{

template <class... Contracts>
class BindingBuilder;

namespace Detail
{
template <class T>
struct FieldKind
{
    using Service = T;
    static constexpr bool cRef = false, cShared = false, cList = false;
};
template <class T>
struct FieldKind<Ref<T>>
{
    using Service = T;
    static constexpr bool cRef = true, cShared = false, cList = false;
};
template <class T>
struct FieldKind<std::shared_ptr<T>>
{
    using Service = T;
    static constexpr bool cRef = false, cShared = true, cList = false;
};
template <class T>
struct FieldKind<std::vector<T>>
{
    using Element = T;
    using Service = typename FieldKind<T>::Service;
    static constexpr bool cRef = false, cShared = false, cList = FieldKind<T>::cRef || FieldKind<T>::cShared;
};
} // namespace Detail

// A dependency-injection context: bindings from contracts (types, with an
// optional string id) to the way their instances are made, arranged in a
// tree that follows the game's contexts (main scene, level, character,
// state). Lookups walk up the tree; instances made for a binding are owned
// by the context that holds the binding and destroyed with it.
//
// What a field receives follows its type: Ref<T> for scene components (and
// interfaces they implement), std::shared_ptr<T> for plain objects, T for
// values such as the ids "LevelIndex" or "Name", std::vector<...> of those for
// every binding of T in this context and its parents.
//
// Main thread only.
class Container
{
public:
    Container(World& world, std::string name);
    Container(Container& parent, std::string name);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::string& Name() const { return mName; }
    Container* Parent() const { return mParent; }
    World& GetWorld() const { return mWorld; }

    // Objects this context creates (new components, group objects) are
    // placed under `root` when given, else as roots of `scene`.
    void SetObjectRoot(GameObject* root) { mObjectRoot = root; }
    void SetScene(SceneId scene) { mScene = scene; }

    template <class... Contracts>
    BindingBuilder<Contracts...> Bind(std::string id = {});

    // Shorthands for the common instance bindings.
    template <class T>
    void BindInstance(std::shared_ptr<T> instance, std::string id = {});
    template <class T>
    void BindComponent(T& component, std::string id = {});
    template <class T>
    void BindValue(T value, std::string id = {});

    void Install(Installer& installer) { installer.InstallBindings(*this); }
    template <class I, class... Args>
    void Install(Args&&... args)
    {
        I installer(std::forward<Args>(args)...);
        installer.InstallBindings(*this);
    }

    // Creates the eager (NonLazy) services, in registration order. A failure
    // is logged with the context's name and rethrown.
    void Start();
    bool IsStarted() const { return mStarted; }

    // F is Ref<T>, std::shared_ptr<T>, a value type, or a vector of those.
    template <class F>
    F Resolve(std::string_view id = {});
    template <class F>
    bool CanResolve(std::string_view id = {}) const;
    // The instance bound to `type` (plain pointers already adjusted to it).
    Instance ResolveInstance(TypeId type, std::string_view id, std::string_view typeName);

    // Fills an object's dependencies through its Inject(Injection&) member.
    template <class T>
    void Inject(T& object);
    void InjectComponent(Component& component);
    // An injector for World batches that injects from this context.
    const Injector& GetInjector() const { return mInjector; }

    // Copies a template with every component injected from this context
    // before any of them wakes.
    GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // A new object with one new injected component, owned by this context.
    template <class T>
    T* NewComponentOnNewObject(std::string name, Transform* parent = nullptr);

    // The nearest signal bus: this context's or an ancestor's. InstallSignalBus
    // gives this context a bus of its own (child of the nearest one).
    SignalBus* Bus() const;
    void InstallSignalBus();

    // A child context, owned by this one (destroyed with it).
    Container& CreateSubContainer(std::string name);
    // Ties a child context to the component resolved from it: the context is
    // dropped once that component is gone (checked when children are made).
    void AnchorSubContainer(Container& child, ObjectId anchor);
    // Hands a child context over to the caller (it lives as long as what was
    // resolved from it).
    std::unique_ptr<Container> ReleaseSubContainer(Container& child);
    // Destroys a child context now (a per-object context whose object went).
    void DestroySubContainer(Container& child);

    // Expires when this context is destroyed: lets an owner that does not
    // control the context's lifetime tell whether it still exists.
    std::weak_ptr<const void> AliveToken() const { return mAlive; }

    // The object a per-object context belongs to; null for the contexts of
    // scenes and for state contexts.
    GameObject* ContextObject() const { return mContextObject.Get(); }
    void SetContextObject(GameObject* object)
    {
        mContextObject = object ? object->GetRef() : Ref<GameObject>();
    }

    // The context that injects components on `object`: the per-object
    // context of the nearest object at or above it that carries one (built
    // on first need), else this one.
    Container& InjectingContextFor(GameObject& object);

    // Contracts bound more than once in this very context ("IFoo (id \"x\")"),
    // each once: a per-object context's installers clash when this is not
    // empty.
    std::vector<std::string> DuplicateBindings() const;

    // Internals used by BindingBuilder.
    void Register(const std::shared_ptr<Binding>& binding);
    GameObject& GroupObject(const std::string& name);
    void Own(GameObject& object);
    Transform* DefaultParent();

private:
    struct Found
    {
        Binding* binding;
        Container* owner;
    };

    static std::string KeyText(std::string_view type, std::string_view id);
    const std::vector<std::shared_ptr<Binding>>* Lookup(TypeId type, std::string_view id) const;
    Found FindOne(TypeId type, std::string_view id, std::string_view typeName);
    std::vector<Found> FindAll(TypeId type, std::string_view id);
    Instance Produce(Binding& binding, Container& owner);
    void InjectHere(Component& component);
    static Instance AdjustTo(const Binding& binding, Instance instance, TypeId type);
    template <class T>
    static T Convert(const Binding& binding, const Instance& instance);
    void CopyBindingsFrom(const Container& parent);

    struct Key
    {
        TypeId type;
        std::string id;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const
        {
            return key.type.Hash() ^ (std::hash<std::string>()(key.id) * 31u);
        }
    };

    World& mWorld;
    Container* mParent = nullptr;
    std::string mName;
    std::unordered_map<Key, std::vector<std::shared_ptr<Binding>>, KeyHash> mBindings;
    std::vector<std::shared_ptr<Binding>> mOrder;
    std::unordered_map<TypeId, Instance> mSingles;
    struct Child
    {
        std::unique_ptr<Container> context;
        ObjectId anchor;
    };
    std::vector<Child> mChildren;
    std::size_t mPruneOwnedAt = 64;
    std::vector<Ref<GameObject>> mOwnedObjects;
    std::unordered_map<std::string, Ref<GameObject>> mGroups;
    std::shared_ptr<SignalBus> mBus;
    Injector mInjector;
    Ref<GameObject> mObjectRoot;
    Ref<GameObject> mContextObject;
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
    SceneId mScene = 0;
    bool mStarted = false;
};

// Handed to Inject(Injection&): asks the context for each dependency.
//   void Inject(Engine::Injection& in) override
//   {
//       in.Get(settings);               // std::shared_ptr<Settings>
//       in.Get(levelIndex, "LevelIndex"); // int
//       in.Optional(tutorial);          // Ref<TutorialView>, may stay empty
//   }
class Injection
{
public:
    explicit Injection(Container& container) : mContainer(container) {}

    template <class F>
    void Get(F& field, std::string_view id = {})
    {
        field = mContainer.Resolve<F>(id);
    }
    template <class F>
    void Optional(F& field, std::string_view id = {})
    {
        if (mContainer.CanResolve<F>(id))
            field = mContainer.Resolve<F>(id);
    }
    // For resolving and instantiating at run time. The context outlives the
    // objects it injects.
    Container& GetContainer() const { return mContainer; }

private:
    Container& mContainer;
};

} // namespace Engine

#include "engine/container/BindingBuilder.h"

namespace Engine
{

template <class... Contracts>
BindingBuilder<Contracts...> Container::Bind(std::string id)
{
    auto binding = std::make_shared<Binding>();
    binding->id = std::move(id);
    binding->contracts = {TypeId::Of<Contracts>()...};
    std::string names;
    ((names += (names.empty() ? "" : ", ") + std::string(TypeName<Contracts>())), ...);
    binding->description = KeyText(names, binding->id);
    Register(binding);
    return BindingBuilder<Contracts...>(*this, binding);
}

template <class T>
void Container::BindInstance(std::shared_ptr<T> instance, std::string id)
{
    Bind<T>(std::move(id)).FromInstance(std::move(instance));
}

template <class T>
void Container::BindComponent(T& component, std::string id)
{
    Bind<T>(std::move(id)).FromInstance(component);
}

template <class T>
void Container::BindValue(T value, std::string id)
{
    Bind<T>(std::move(id)).FromValue(std::move(value));
}

template <class T>
T Container::Convert(const Binding& binding, const Instance& instance)
{
    using Kind = Detail::FieldKind<T>;
    using Service = typename Kind::Service;
    if constexpr (Kind::cRef)
    {
        if (instance.shared)
            throw ContainerError(binding.description + " is a plain object; inject it as std::shared_ptr");
        return Ref<Service>::FromId(instance.object);
    }
    else
    {
        if (!instance.shared)
            throw ContainerError(binding.description + (instance.object.IsNone()
                                                            ? " resolved to nothing"
                                                            : " is a scene component; inject it as Ref<T>"));
        if constexpr (Kind::cShared)
            return std::static_pointer_cast<Service>(instance.shared);
        else
            return *static_cast<Service*>(instance.shared.get());
    }
}

template <class F>
F Container::Resolve(std::string_view id)
{
    using Kind = Detail::FieldKind<F>;
    using Service = typename Kind::Service;
    const TypeId type = TypeId::Of<Service>();
    if constexpr (Kind::cList)
    {
        F list;
        for (const Found& found : FindAll(type, id))
            list.push_back(Convert<typename Kind::Element>(
                *found.binding, AdjustTo(*found.binding, Produce(*found.binding, *found.owner), type)));
        return list;
    }
    else
    {
        const Found found = FindOne(type, id, TypeName<Service>());
        return Convert<F>(*found.binding,
                          AdjustTo(*found.binding, Produce(*found.binding, *found.owner), type));
    }
}

template <class F>
bool Container::CanResolve(std::string_view id) const
{
    const TypeId type = TypeId::Of<typename Detail::FieldKind<F>::Service>();
    for (const Container* context = this; context; context = context->mParent)
        if (context->Lookup(type, id))
            return true;
    return false;
}

template <class T>
void Container::Inject(T& object)
{
    if constexpr (requires(Injection & in) { object.Inject(in); })
    {
        Injection injection(*this);
        object.Inject(injection);
    }
}

template <class T>
T* Container::NewComponentOnNewObject(std::string name, Transform* parent)
{
    World& world = mWorld;
    world.BeginBatch(&mInjector);
    GameObject& object = world.CreateObject(std::move(name), parent ? parent : DefaultParent());
    if (!object.GetTransform().Parent())
        world.SetObjectScene(object, mScene ? mScene : world.ActiveScene());
    T* component = object.AddComponent<T>();
    world.EndBatch();
    Own(object);
    return component;
}

} // namespace Engine
