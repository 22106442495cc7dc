/*
 * Resolves services in a tree of contexts, makes their instances, injects components and cleans up
 * what a context made. A single request finds its binding in the nearest context that has one;
 * Produce then reuses a stored instance or runs the provider, and AdjustTo shifts a plain pointer
 * to the contract asked for. Two contexts matter throughout: the owner holds the binding and its
 * stored instance, the requester is where the request began. Start makes only the eager bindings
 * registered by then. Components arrive through mInjector, which may pass them to the context of
 * an enclosing object.
 */
#include "engine/container/Container.h"

#include "engine/container/ObjectContext.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Engine
{
namespace
{
// What is being resolved right now, outermost first: names the cycle in the
// error when a binding is asked for while it is being made.
std::vector<std::string>& ResolutionStack()
{
    // One stack serves every context, so a cycle that runs through a parent and its child is still
    // named whole.
    static std::vector<std::string> stack;
    return stack;
}
} // namespace

Container::Container(World& world, std::string name) : mWorld(world), mName(std::move(name))
{
    // The lambda holds this object's address, and World is given a pointer to mInjector, so a
    // Container must stay where it was built.
    mInjector = [this](Component& component) { InjectComponent(component); };
}

Container::Container(Container& parent, std::string name)
    : mWorld(parent.mWorld), mParent(&parent), mName(std::move(name)), mScene(parent.mScene)
{
    mInjector = [this](Component& component) { InjectComponent(component); };
    // Runs once, here: what the parent binds later is not copied, though lookups still walk up and
    // find it there.
    CopyBindingsFrom(parent);
}

Container::~Container()
{
    // Children first: their objects may refer to ours.
    mChildren.clear();
    for (Ref<GameObject>& owned : mOwnedObjects)
        if (GameObject* object = owned.Get())
            mWorld.Destroy(*object);
    for (auto& [name, group] : mGroups)
        if (GameObject* object = group.Get())
            mWorld.Destroy(*object);
    // Those objects go at the next flush, and their OnDisable/OnDestroy may
    // still fire signals: the bus goes after them.
    mWorld.KeepUntilFlushed(std::move(mBus));
}

std::string Container::KeyText(std::string_view type, std::string_view id)
{
    return id.empty() ? std::string(type) : fmt::format("{} (id \"{}\")", type, id);
}

void Container::CopyBindingsFrom(const Container& parent)
{
    for (const std::shared_ptr<Binding>& binding : parent.mOrder)
    {
        if (!binding->copyIntoSubContainers)
            continue;
        // The copy keeps the provider and the copy flag, so it is passed on again to contexts made
        // below the child. With the old cache left in, the child would hand out the parent's
        // instance.
        auto copy = std::make_shared<Binding>(*binding);
        copy->cached = {};
        copy->resolving = false;
        Register(copy);
    }
}

void Container::Register(const std::shared_ptr<Binding>& binding)
{
    // The same Binding object goes under each contract, so with AsCached, Bind<IA, IB>() gives one
    // instance through either. BindingBuilder goes on changing this object after it is registered.
    for (TypeId type : binding->contracts)
        mBindings[Key{type, binding->id}].push_back(binding);
    mOrder.push_back(binding);
}

const std::vector<std::shared_ptr<Binding>>* Container::Lookup(TypeId type, std::string_view id) const
{
    auto found = mBindings.find(Key{type, std::string(id)});
    return found == mBindings.end() || found->second.empty() ? nullptr : &found->second;
}

Container::Found Container::FindOne(TypeId type, std::string_view id, std::string_view typeName)
{
    // The nearest context with a match decides, so a child's binding hides its parent's. One IFoo
    // in the child and two in the parent resolve to the child's; two in the child throw.
    for (Container* context = this; context; context = context->mParent)
    {
        const auto* bindings = context->Lookup(type, id);
        if (!bindings)
            continue;
        if (bindings->size() > 1)
            throw ContainerError(
                fmt::format("{} is bound {} times in context \"{}\"; inject a list to get them all",
                            KeyText(typeName, id), bindings->size(), context->mName));
        return {bindings->front().get(), context};
    }
    std::string chain = "\"" + mName + "\"";
    for (Container* context = mParent; context; context = context->mParent)
        chain += " < \"" + context->mName + "\"";
    throw ContainerError(fmt::format("No binding for {} in context {}", KeyText(typeName, id), chain));
}

std::vector<Container::Found> Container::FindAll(TypeId type, std::string_view id)
{
    // Nearest context first, in registration order within each; empty when nothing is bound.
    // Resolve gets the finished list before it produces anything, so a provider that adds bindings
    // does not disturb this walk.
    std::vector<Found> all;
    for (Container* context = this; context; context = context->mParent)
        if (const auto* bindings = context->Lookup(type, id))
            for (const auto& binding : *bindings)
                all.push_back({binding.get(), context});
    return all;
}

Instance Container::Produce(Binding& binding, Container& owner)
{
    // Empty counts as not made yet: a Cached binding whose provider returned nothing runs it again
    // at the next request.
    if (binding.scope != EScope::Transient && !binding.cached.IsEmpty())
        return binding.cached;
    // IA and IB both bound FromNew<Foo>().AsSingle() in one context share one Foo through
    // mSingles. An implementation of void means the source makes its own instance, and Single then
    // behaves like Cached.
    const bool shareable = binding.scope == EScope::Single && !(binding.implementation == TypeId::Of<void>());
    if (shareable)
    {
        auto single = owner.mSingles.find(binding.implementation);
        if (single != owner.mSingles.end())
            return binding.cached = single->second;
    }
    auto& stack = ResolutionStack();
    if (binding.resolving)
    {
        // If A needs B and B needs A, the stack holds A, B when A is asked for again, and the text
        // reads "A -> B -> A".
        std::string cycle;
        for (const std::string& step : stack)
            cycle += step + " -> ";
        throw ContainerError(fmt::format("Cyclic dependency in context \"{}\": {}{}", owner.mName, cycle,
                                         binding.description));
    }
    if (!binding.provider)
        throw ContainerError(fmt::format("{} in context \"{}\" has no source (FromNew, FromMethod, ...)",
                                         binding.description, owner.mName));
    binding.resolving = true;
    stack.push_back(binding.description);
    Instance made;
    try
    {
        made = binding.provider(owner, *this);
    }
    catch (...)
    {
        // Must be undone for whatever the provider throws: a flag left set would make the next
        // request report a cycle that is not there.
        binding.resolving = false;
        stack.pop_back();
        throw;
    }
    binding.resolving = false;
    stack.pop_back();
    if (binding.scope != EScope::Transient)
    {
        // Stored only after the provider has returned, so a failed attempt leaves nothing behind
        // and a later request tries afresh.
        binding.cached = made;
        if (shareable)
            owner.mSingles[binding.implementation] = made;
    }
    return made;
}

Instance Container::AdjustTo(const Binding& binding, Instance instance, TypeId type)
{
    if (instance.shared)
    {
        // The stored instance keeps pointing at the implementation; only this by-value copy is
        // shifted. Bindings without an adjuster, such as FromValue, already point at their one
        // contract.
        auto adjust = binding.adjust.find(type);
        if (adjust != binding.adjust.end())
            instance.shared = adjust->second(instance.shared);
    }
    return instance;
}

Instance Container::ResolveInstance(TypeId type, std::string_view id, std::string_view typeName)
{
    const Found found = FindOne(type, id, typeName);
    // Produce runs on this context even when a parent owns the binding, which is how FromMethod
    // sees the real requester.
    return AdjustTo(*found.binding, Produce(*found.binding, *found.owner), type);
}

void Container::Start()
{
    if (mStarted)
        return;
    // Set before anything is made, so a nested call to Start returns at once. A start that threw
    // is not repeated either.
    mStarted = true;
    // Walks a copy because a provider may bind more here and grow mOrder. Such late bindings are
    // not made by this start, even when marked NonLazy.
    const std::vector<std::shared_ptr<Binding>> order = mOrder;
    for (const std::shared_ptr<Binding>& binding : order)
    {
        if (!binding->eager)
            continue;
        try
        {
            // Takes the binding directly rather than by contract, so several eager bindings of one
            // contract are all made instead of being reported as ambiguous.
            Produce(*binding, *this);
        }
        catch (const ContainerError& error)
        {
            Log::Forced(Log::ELevel::Error,
                        fmt::format("Context \"{}\" failed to start: {}", mName, error.what()));
            throw;
        }
    }
}

void Container::InjectComponent(Component& component)
{
    // A component inside a per-object context is injected from that context;
    // the context component itself belongs to the context around its object.
    if (ObjectContext::LiveCount() > 0)
    {
        GameObject* start = &component.Owner();
        if (dynamic_cast<ObjectContext*>(&component))
        {
            Transform* parent = start->GetTransform().Parent();
            start = parent ? &parent->Owner() : nullptr;
        }
        if (start)
        {
            // A context made below the object's own (a character's state
            // with its own components) injects what it makes itself: its
            // bindings are the more specific ones.
            Container& enclosing = InjectingContextFor(*start);
            // Looks for the enclosing context among the ancestors only. If it is this context
            // itself, the loop finds nothing and the call below comes to the same.
            for (Container* context = mParent; context; context = context->mParent)
                if (context == &enclosing)
                    return InjectHere(component);
            return enclosing.InjectHere(component);
        }
    }
    InjectHere(component);
}

Container& Container::InjectingContextFor(GameObject& object)
{
    for (GameObject* node = &object; node;)
    {
        for (const auto& candidate : node->Components())
            if (auto* host = dynamic_cast<ObjectContext*>(candidate.get()))
            {
                if (Container* built = host->Context())
                    return *built;
                // Outer contexts come first: with hosts on both a parent and its child object, the
                // recursion builds the parent's context and passes it to the child's ContextFor.
                // Without a host above, this context is passed.
                Transform* parent = node->GetTransform().Parent();
                return host->ContextFor(parent ? InjectingContextFor(parent->Owner()) : *this);
            }
        Transform* parent = node->GetTransform().Parent();
        node = parent ? &parent->Owner() : nullptr;
    }
    return *this;
}

std::vector<std::string> Container::DuplicateBindings() const
{
    std::vector<std::string> duplicates;
    for (const std::shared_ptr<Binding>& binding : mOrder)
        for (TypeId type : binding->contracts)
        {
            // Only the first binding under a key reports it, so three bindings of IFoo give one
            // entry. The search below covers a binding that clashes under several of its
            // contracts.
            const auto found = mBindings.find(Key{type, binding->id});
            if (found == mBindings.end() || found->second.size() < 2 || found->second.front() != binding)
                continue;
            if (std::find(duplicates.begin(), duplicates.end(), binding->description) == duplicates.end())
                duplicates.push_back(binding->description);
        }
    return duplicates;
}

void Container::InjectHere(Component& component)
{
    Injection injection(*this);
    try
    {
        component.Inject(injection);
    }
    catch (const ContainerError& error)
    {
        // Each level the error passes through adds its own component, so nested failures read from
        // the innermost outwards.
        throw ContainerError(fmt::format("{} (injecting {} on \"{}\")", error.what(), component.TypeName(),
                                         component.Owner().Name()));
    }
}

Transform* Container::DefaultParent()
{
    for (Container* context = this; context; context = context->mParent)
        if (GameObject* root = context->mObjectRoot.Get())
            return &root->GetTransform();
    return nullptr;
}

GameObject* Container::Instantiate(GameObject& original, Transform* parent)
{
    GameObject* copy = mWorld.Instantiate(original, parent ? parent : DefaultParent(), &mInjector);
    // Only a parentless copy is placed in a scene explicitly. An mScene of 0 means none was set,
    // and the active scene is used.
    if (copy && !copy->GetTransform().Parent())
        mWorld.SetObjectScene(*copy, mScene ? mScene : mWorld.ActiveScene());
    return copy;
}

GameObject* Container::Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent)
{
    GameObject* copy =
        mWorld.Instantiate(original, position, rotation, parent ? parent : DefaultParent(), &mInjector);
    if (copy && !copy->GetTransform().Parent())
        mWorld.SetObjectScene(*copy, mScene ? mScene : mWorld.ActiveScene());
    return copy;
}

GameObject& Container::GroupObject(const std::string& name)
{
    auto found = mGroups.find(name);
    if (found != mGroups.end())
        if (GameObject* group = found->second.Get())
            return *group;
    GameObject& group = mWorld.CreateObject(name, DefaultParent());
    if (!group.GetTransform().Parent())
        mWorld.SetObjectScene(group, mScene ? mScene : mWorld.ActiveScene());
    // Also replaces the entry of a group that was destroyed meanwhile, so the name leads to a live
    // object again.
    mGroups[name] = group.GetRef();
    return group;
}

SignalBus* Container::Bus() const
{
    for (const Container* context = this; context; context = context->mParent)
        if (context->mBus)
            return context->mBus.get();
    return nullptr;
}

void Container::InstallSignalBus()
{
    if (mBus)
        return;
    // One SignalBus binding can serve the whole chain, because requester.Bus() looks for the
    // nearest bus at each resolve; it is added only if nothing up the chain resolves already.
    SignalBus* parentBus = mParent ? mParent->Bus() : nullptr;
    mBus = parentBus ? std::make_shared<SignalBus>(mName, *parentBus) : std::make_shared<SignalBus>(mName);
    // Whoever asks gets the bus of the context that injects it, so tolerant
    // fires see that context's declarations. Not owning: the context does.
    if (!CanResolve<std::shared_ptr<SignalBus>>())
        Bind<SignalBus>()
            .FromMethod([](Container& requester)
                        { return std::shared_ptr<SignalBus>(requester.Bus(), [](SignalBus*) {}); })
            .AsTransient();
}

Container& Container::CreateSubContainer(std::string name)
{
    // Per-resolve contexts (a state made fresh at every start) would pile
    // up: drop those whose anchor component is gone.
    std::erase_if(mChildren, [](const Child& child)
                  { return !child.anchor.IsNone() && !Object::Resolve(child.anchor); });
    // Held by pointer, so the returned reference stays valid when mChildren grows. Without an
    // anchor the child stays until it is released, destroyed or its parent goes.
    mChildren.push_back({std::make_unique<Container>(*this, std::move(name)), {}});
    return *mChildren.back().context;
}

void Container::AnchorSubContainer(Container& child, ObjectId anchor)
{
    for (Child& entry : mChildren)
        if (entry.context.get() == &child)
            entry.anchor = anchor;
}

std::unique_ptr<Container> Container::ReleaseSubContainer(Container& child)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
    {
        if (it->context.get() != &child)
            continue;
        // The released context still looks up bindings through this parent, so it must not be used
        // after the parent is gone. A container that is not a direct child yields null.
        std::unique_ptr<Container> released = std::move(it->context);
        mChildren.erase(it);
        return released;
    }
    return nullptr;
}

void Container::DestroySubContainer(Container& child)
{
    std::unique_ptr<Container> gone = ReleaseSubContainer(child);
    gone.reset();
}

void Container::Own(GameObject& object)
{
    if (mOwnedObjects.size() >= mPruneOwnedAt)
    {
        // The limit follows the survivors, so sweeps stay rare: if 40 of 64 entries are still
        // valid, the next sweep comes at 80; if 10 are, at 64 again.
        std::erase_if(mOwnedObjects, [](const Ref<GameObject>& owned) { return !owned.IsValid(); });
        mPruneOwnedAt = std::max<std::size_t>(64, mOwnedObjects.size() * 2);
    }
    mOwnedObjects.push_back(object.GetRef());
}

} // namespace Engine
