#pragma once

// Included by Container.h; not a header of its own.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine
{

namespace Detail
{
template <class Implementation, class Contract>
std::shared_ptr<void> AdjustTo(const std::shared_ptr<void>& implementation)
{
    std::shared_ptr<Contract> contract = std::static_pointer_cast<Implementation>(implementation);
    return contract;
}

template <class Base, class Derived>
constexpr bool cIsA = std::is_same_v<Base, Derived> || std::is_base_of_v<Base, Derived>;

template <class T>
struct IsRef : std::false_type
{
};
template <class T>
struct IsRef<Ref<T>> : std::true_type
{
};
template <class T>
struct IsShared : std::false_type
{
};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type
{
};
} // namespace Detail

// The fluent half of Container::Bind:
//   c.Bind<IFeedbackFilter>().FromNew<AndroidFeedbackFilter>().AsSingle();
//   c.Bind<InputController>().FromNewComponentOnNewObject("Default Controllers").AsSingle().NonLazy();
//   c.Bind<LevelController>().FromResolveGetter<GameController>(
//       [](GameController& game) { return game.CurrentLevel(); }).AsTransient();
// A binding without a source makes its first contract with `new`.
template <class... Contracts>
class BindingBuilder
{
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;

public:
    BindingBuilder(Container& container, std::shared_ptr<Binding> binding)
        : mContainer(container), mBinding(std::move(binding))
    {
        if constexpr (sizeof...(Contracts) == 1 && std::is_class_v<First> &&
                      std::is_default_constructible_v<First> && !std::is_abstract_v<First> &&
                      !std::is_base_of_v<Component, First>)
            FromNew<First>();
    }

    // A plain object made with `new` and injected.
    template <class Impl = First>
    BindingBuilder& FromNew()
    {
        static_assert((Detail::cIsA<Contracts, Impl> && ...),
                      "the implementation must derive from every contract");
        static_assert(!std::is_base_of_v<Component, Impl>,
                      "components are made with FromNewComponentOnNewObject");
        SetPlainAdjust<Impl>();
        mBinding->implementation = TypeId::Of<Impl>();
        mBinding->provider = [](Container& owner, Container&)
        {
            auto made = std::make_shared<Impl>();
            owner.Inject(*made);
            return Instance{made, {}};
        };
        return *this;
    }

    // A component on a new empty object named after the type, optionally under
    // a group object of this context (created once, by name).
    template <class Impl = First>
    BindingBuilder& FromNewComponentOnNewObject(std::string group = {})
    {
        static_assert((Detail::cIsA<Contracts, Impl> && ...),
                      "the implementation must derive from every contract");
        static_assert(std::is_base_of_v<Component, Impl>, "FromNewComponentOnNewObject needs a component");
        mBinding->implementation = TypeId::Of<Impl>();
        mBinding->implementationIsComponent = true;
        mBinding->provider = [group = std::move(group)](Container& owner, Container&)
        {
            Transform* parent = group.empty() ? nullptr : &owner.GroupObject(group).GetTransform();
            Impl* made = owner.template NewComponentOnNewObject<Impl>(std::string(TypeName<Impl>()), parent);
            return Instance{{}, made ? made->Id() : ObjectId{}};
        };
        return *this;
    }

    template <class U>
    BindingBuilder& FromInstance(std::shared_ptr<U> instance)
    {
        ForgetImplementation();
        static_assert((Detail::cIsA<Contracts, U> && ...), "the instance must derive from every contract");
        SetPlainAdjust<U>();
        mBinding->provider = [instance = std::move(instance)](Container&, Container&) {
            return Instance{instance, {}};
        };
        mBinding->scope = EScope::Cached;
        return *this;
    }

    template <class U>
    BindingBuilder& FromInstance(U& component)
    {
        ForgetImplementation();
        static_assert((Detail::cIsA<Contracts, U> && ...), "the instance must derive from every contract");
        static_assert(std::is_base_of_v<Object, U>, "bind plain objects by std::shared_ptr");
        mBinding->provider = [ref = Ref<U>(component)](Container&, Container&) {
            return Instance{{}, ref.Id()};
        };
        mBinding->scope = EScope::Cached;
        return *this;
    }

    BindingBuilder& FromValue(First value)
    {
        ForgetImplementation();
        static_assert(sizeof...(Contracts) == 1, "a value binds one contract");
        auto stored = std::make_shared<First>(std::move(value));
        mBinding->adjust.clear();
        mBinding->provider = [stored](Container&, Container&) { return Instance{stored, {}}; };
        mBinding->scope = EScope::Cached;
        return *this;
    }

    // `method(Container& requester)` returns Ref<U>, U* (a component),
    // std::shared_ptr<U> or a value. The requester is the context that asked,
    // which may be a child of the one holding the binding.
    template <class F>
    BindingBuilder& FromMethod(F method)
    {
        ForgetImplementation();
        using Result = std::invoke_result_t<F, Container&>;
        PrepareResult<Result>();
        mBinding->provider = [method = std::move(method)](Container&, Container& requester)
        { return MakeInstance(method(requester)); };
        return *this;
    }

    // Resolves Other (from the context holding this binding) and reads a
    // member of it; with AsTransient the member is read at every injection.
    template <class Other, class F>
    BindingBuilder& FromResolveGetter(F getter)
    {
        ForgetImplementation();
        using Result = std::invoke_result_t<F, Other&>;
        PrepareResult<Result>();
        mBinding->provider = [getter = std::move(getter)](Container& owner, Container&)
        {
            const Instance other = owner.ResolveInstance(TypeId::Of<Other>(), {}, TypeName<Other>());
            Other* target = other.object.IsNone() ? static_cast<Other*>(other.shared.get())
                                                  : Ref<Other>::FromId(other.object).Get();
            if (!target)
                return Instance{};
            return MakeInstance(getter(*target));
        };
        return *this;
    }

    // Builds a child context with `install`, starts it, and resolves the
    // first contract from it. With AsTransient every resolve builds a new one.
    BindingBuilder& FromSubContainerResolve(std::function<void(Container&)> install, std::string name = {})
    {
        ForgetImplementation();
        static_assert(sizeof...(Contracts) == 1, "a sub-container binding hands out one contract");
        mBinding->adjust.clear();
        mBinding->provider = [install = std::move(install), name = std::move(name),
                              description = mBinding->description](Container& owner, Container&)
        {
            Container& sub = owner.CreateSubContainer(name.empty() ? description : name);
            install(sub);
            sub.Start();
            Instance resolved = sub.ResolveInstance(TypeId::Of<First>(), {}, TypeName<First>());
            if (!resolved.object.IsNone())
            {
                owner.AnchorSubContainer(sub, resolved.object);
                return resolved;
            }
            // A plain object keeps its context alive: the context (and what
            // it made) goes when the last holder of the object lets go.
            struct Keeper
            {
                std::unique_ptr<Container> context;
                std::shared_ptr<void> object;
                ~Keeper() { object.reset(); }
            };
            auto keeper = std::make_shared<Keeper>();
            keeper->context = owner.ReleaseSubContainer(sub);
            keeper->object = resolved.shared;
            return Instance{std::shared_ptr<void>(keeper, keeper->object.get()), {}};
        };
        return *this;
    }

    // Instantiates `original` (injected from this context) under the parent
    // that `parent(owner)` returns, and hands out the first component of
    // type Impl found in the copy.
    template <class Impl = First>
    BindingBuilder& FromComponentInNewTemplate(Ref<GameObject> original,
                                               std::function<Transform*(Container&)> parent = nullptr)
    {
        ForgetImplementation();
        static_assert(std::is_base_of_v<Component, Impl>, "FromComponentInNewTemplate hands out a component");
        mBinding->implementationIsComponent = true;
        mBinding->provider = [original, parent = std::move(parent),
                              description = mBinding->description](Container& owner, Container&)
        {
            if (!original)
                throw ContainerError("The template bound to " + description + " is missing");
            GameObject* copy = owner.Instantiate(*original, parent ? parent(owner) : owner.DefaultParent());
            Impl* found = copy ? copy->GetComponentInChildren<Impl>(true) : nullptr;
            if (!found)
                throw ContainerError("The template bound to " + description + " has no " +
                                     std::string(TypeName<Impl>()));
            owner.Own(*copy);
            return Instance{{}, found->Id()};
        };
        return *this;
    }

    BindingBuilder& AsSingle() { return SetScope(EScope::Single); }
    BindingBuilder& AsTransient() { return SetScope(EScope::Transient); }
    BindingBuilder& AsCached() { return SetScope(EScope::Cached); }
    // Made when the context starts, whether or not anybody asks for it.
    BindingBuilder& NonLazy()
    {
        mBinding->eager = true;
        return *this;
    }
    BindingBuilder& Lazy()
    {
        mBinding->eager = false;
        return *this;
    }
    // Every context created below this one later gets its own copy of the
    // binding (with its own instances).
    BindingBuilder& CopyIntoAllSubContainers()
    {
        mBinding->copyIntoSubContainers = true;
        return *this;
    }

private:
    BindingBuilder& SetScope(EScope scope)
    {
        mBinding->scope = scope;
        return *this;
    }

    // Singles are shared by implementation type, and the default source
    // (FromNew of the contract) has set one: a source that makes its own
    // instance must clear it, or two bindings of one type under different
    // ids would hand out the same object.
    void ForgetImplementation()
    {
        mBinding->implementation = TypeId::Of<void>();
        mBinding->implementationIsComponent = false;
    }

    template <class Impl>
    void SetPlainAdjust()
    {
        mBinding->adjust.clear();
        ((mBinding->adjust[TypeId::Of<Contracts>()] = &Detail::AdjustTo<Impl, Contracts>), ...);
    }

    template <class Result>
    void PrepareResult()
    {
        if constexpr (Detail::IsShared<Result>::value)
            SetPlainAdjust<typename Result::element_type>();
        else
            mBinding->adjust.clear();
    }

    template <class Result>
    static Instance MakeInstance(Result&& result)
    {
        using R = std::remove_cvref_t<Result>;
        if constexpr (Detail::IsRef<R>::value)
            return Instance{{}, result.Id()};
        else if constexpr (Detail::IsShared<R>::value)
            return Instance{std::static_pointer_cast<void>(std::shared_ptr<typename R::element_type>(result)),
                            {}};
        else if constexpr (std::is_pointer_v<R>)
            return Instance{{}, result ? Ref<std::remove_pointer_t<R>>(result).Id() : ObjectId{}};
        else
            return Instance{std::make_shared<First>(std::forward<Result>(result)), {}};
    }

    Container& mContainer;
    std::shared_ptr<Binding> mBinding;
};

} // namespace Engine
