/*
 * Gives a game object a container of its own, nested in the one that injects it. The first
 * ContextFor call creates the container, runs the installers, rejects duplicate bindings and
 * starts it; later calls return the same one while it lives. Release tears it down on destruction
 * or when building fails. CheckBindings runs the same installers against a throwaway container to
 * report mistakes without starting anything.
 */
#include "engine/scenes/GameObjectContext.h"

#include "engine/container/Container.h"
#include "engine/container/ObjectInstaller.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/InstallerRegistry.h"

namespace Engine
{

VL_REGISTER_COMPONENT(GameObjectContext);

// Only the base part and the installer names are copied. The built container and its installers
// stay with the original, so a copy builds its own context.
GameObjectContext::GameObjectContext(const GameObjectContext& other)
    : ObjectContext(other), installers(other.installers)
{
}

GameObjectContext::~GameObjectContext()
{
    // Objects that never woke get no OnDestroy.
    Release();
}

void GameObjectContext::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "installers", installers);
}

void GameObjectContext::Inject(Injection& injection)
{
    // Built now even when nothing below asks for it, so eager services of an
    // empty subtree still start with the object.
    ContextFor(injection.GetContainer());
}

// The container can die before this component, for instance by other hands than Release; the
// expired token then keeps the stale pointer from being returned.
Container* GameObjectContext::Context() const
{
    return mAlive.expired() ? nullptr : mContext;
}

// Shared by ContextFor and CheckBindings, so it changes no state of this component and leaves the
// created installers to the caller through `made`. Installer components run first, then the named
// ones in list order. The Container binding hands out a pointer with an empty deleter: holding it
// does not keep the container alive.
void GameObjectContext::InstallInto(Container& context, std::vector<std::unique_ptr<Installer>>& made) const
{
    context.SetContextObject(&Owner());
    // Whoever asks gets the context that injects it: a component of the
    // subtree its object's context, a state context below it that one.
    context.Bind<Container>()
        .FromMethod([](Container& requester)
                    { return std::shared_ptr<Container>(&requester, [](Container*) {}); })
        .AsTransient();
    for (const auto& component : Owner().Components())
        if (auto* installer = dynamic_cast<ObjectInstaller*>(component.get()))
            installer->InstallBindings(context);
    for (const std::string& name : installers)
    {
        const InstallerRegistry::Entry* entry = InstallerRegistry::Global().Find(name);
        if (!entry)
            throw ContainerError("unknown installer \"" + name + "\" in the context of \"" + Owner().Name() +
                                 "\"");
        made.push_back(entry->create());
        made.back()->InstallBindings(context);
    }
}

Container& GameObjectContext::ContextFor(Container& outer)
{
    // Once built, the context is returned as it is and `outer` is ignored.
    if (Container* built = Context())
        return *built;
    Container& context = outer.CreateSubContainer(Owner().Name());
    outer.AnchorSubContainer(context, Id());
    // Set before the installers run: services they start are injected from
    // this context, which finds itself through this component.
    mContext = &context;
    mAlive = context.AliveToken();
    context.SetObjectRoot(&Owner());
    try
    {
        InstallInto(context, mInstallers);
        // Checked after all installers have run, since two of them may bind the same thing, and
        // before Start().
        const std::vector<std::string> clashes = context.DuplicateBindings();
        if (!clashes.empty())
        {
            std::string names;
            for (const std::string& clash : clashes)
                names += (names.empty() ? "" : ", ") + clash;
            throw ContainerError("the context of \"" + Owner().Name() + "\" binds " + names +
                                 " more than once");
        }
        context.Start();
    }
    catch (...)
    {
        // The pointer and token are already set, so Release finds the half-built container and
        // destroys it; a later call starts afresh.
        Release();
        throw;
    }
    return context;
}

void GameObjectContext::OnDestroy()
{
    Release();
}

// The fields are cleared before the container is destroyed, so Context() returns null during the
// teardown. Installers go last and outlive the container they filled. A second call finds the
// token empty and does nothing more.
void GameObjectContext::Release()
{
    Container* context = Context();
    mContext = nullptr;
    mAlive.reset();
    if (context && context->Parent())
        context->Parent()->DestroySubContainer(*context);
    mInstallers.clear();
}

void GameObjectContext::CheckBindings(GameObject& root, const std::string& file, LoadErrors& errors)
{
    root.Walk(
        [&](GameObject& object)
        {
            for (const auto& component : object.Components())
            {
                auto* host = dynamic_cast<GameObjectContext*>(component.get());
                if (!host)
                    continue;
                // A fresh container for each context, so bindings of one never count as duplicates
                // in another. It is never started.
                Container dry(root.GetWorld(), object.Name());
                std::vector<std::unique_ptr<Installer>> made;
                try
                {
                    host->InstallInto(dry, made);
                }
                catch (const std::exception& error)
                {
                    // A throwing installer costs only this component its duplicate check; the loop
                    // goes on with the next one.
                    errors.push_back({file, "\"" + object.Name() + "\"", error.what()});
                    continue;
                }
                for (const std::string& clash : dry.DuplicateBindings())
                    errors.push_back(
                        {file, "\"" + object.Name() + "\"",
                         "the installers of this object's context bind " + clash + " more than once"});
            }
            return true;
        });
}

} // namespace Engine
