/*
 * Binds what the player's character is made of into its dependency container, mostly as recipes
 * that run when something asks for the object. Parts already on the player, such as its controller
 * and animation relay, are looked up on the owning game object, while the state machine and the
 * states are created by the container. States are transient, and the shared helpers around them
 * are single. Limbs come last, each bound under a string id and found by searching the nodes of
 * the built character visual.
 */
#include "game/Player/HumanPlayerInstaller.h"

#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Player/HitStop.h"
#include "game/Player/States/AirMeleeState.h"
#include "game/Player/States/BalanceStateInstaller.h"
#include "game/Player/States/ClimbLadderState.h"
#include "game/Player/States/DeadState.h"
#include "game/Player/States/MeleeState.h"
#include "game/Player/States/ThrowState.h"
#include "game/Player/States/DefaultMoveStateInstaller.h"
#include "game/Player/States/EdgeHangStateInstaller.h"
#include "game/Player/States/IdleState.h"
#include "game/Player/States/PlayerCoverMoveStateInstaller.h"
#include "game/Player/States/SlideState.h"
#include "game/Player/States/SwingState.h"
#include "game/Player/States/VaultState.h"
#include "game/Player/States/WarmUpState.h"
#include "game/Player/States/ZiplineState.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"

#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(HumanPlayerInstaller);

void HumanPlayerInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    PlayerInstaller::Reflect(visitor);
    // InstallBindings takes this field as the template for the dead player's body, so it has to be
    // filled before the bindings are installed.
    Engine::Field(visitor, "deadPlayerCollider", deadPlayerCollider);
}

void HumanPlayerInstaller::InstallBindings(Engine::Container& container)
{
    PlayerInstaller::InstallBindings(container);
    // The recipes below capture this raw pointer and use it when they run, so the owner must still
    // exist whenever one of them is resolved.
    Engine::GameObject* self = &Owner();

    using LibraryOrlix::LevelManagement::Model::AbstractLevel;
    // Under the level's runtime root, so it leaves with the level.
    container.Bind<Engine::Rigidbody>("Dead Player Collider")
        .FromComponentInNewTemplate<Engine::Rigidbody>(
            deadPlayerCollider,
            [](Engine::Container& owner) -> Engine::Transform*
            {
                // Asked first because a player may be set up where no level is bound. A bound
                // level can also be gone already, hence the validity test after resolving. In both
                // cases the parent is null.
                if (!owner.CanResolve<Engine::Ref<AbstractLevel>>())
                    return nullptr;
                Engine::Ref<AbstractLevel> level = owner.Resolve<Engine::Ref<AbstractLevel>>();
                return level.IsValid() ? &level->RuntimeGeneratedRootTransform() : nullptr;
            })
        .AsSingle()
        .NonLazy();
    // One binding under two types: whoever asks for the cheer interface gets the same controller
    // that sits on the owner.
    container.Bind<HumanPlayerController, IPlayerCheer>()
        .FromMethod([self](Engine::Container&) { return self->GetComponent<HumanPlayerController>(); })
        .AsSingle();
    container.Bind<PlayerAnimatorRelay>()
        .FromMethod([self](Engine::Container&)
                    { return self->GetComponentInChildren<PlayerAnimatorRelay>(true); })
        .AsSingle();
    container.Bind<LibraryOrlix::StateMachine::StateMachineController>()
        .FromNewComponentOnNewObject()
        .AsSingle();

    container.Bind<DefaultMoveState>()
        .FromSubContainerResolve([](Engine::Container& sub)
                                 { DefaultMoveStateInstaller().InstallBindings(sub); },
                                 "DefaultMoveState")
        .AsTransient();
    container.Bind<DeadState>().AsTransient();
    container.Bind<IdleState>().AsTransient();
    container.Bind<WarmUpState>().AsTransient();
    container.Bind<MeleeState>().AsTransient();
    container.Bind<AirMeleeState>().AsTransient();
    container.Bind<ThrowState>().AsTransient();
    // One per player, outliving the attacks that arm it: a blow that lands
    // after its attack was cut short still freezes.
    container.Bind<HitStop>()
        .FromMethod(
            [self](Engine::Container& owner)
            {
                // Made by hand, so its dependencies must be injected explicitly, and before it
                // listens to the relay. Without a relay it is still returned, just not listening.
                auto hitStop = std::make_shared<HitStop>();
                owner.Inject(*hitStop);
                if (auto* relay = self->GetComponentInChildren<PlayerAnimatorRelay>(true))
                    hitStop->Listen(*relay);
                return hitStop;
            })
        .AsSingle();
    // Ladders and the animated passes.
    container.Bind<ClimbLadderState>().AsTransient();
    container.Bind<VaultState>().AsTransient();
    container.Bind<SlideState>().AsTransient();
    container.Bind<SwingState>().AsTransient();
    container.Bind<ZiplineState>().AsTransient();
    container.Bind<EdgeHangState>()
        .FromSubContainerResolve([](Engine::Container& sub)
                                 { EdgeHangStateInstaller().InstallBindings(sub); },
                                 "EdgeHangState")
        .AsTransient();
    container.Bind<CoverMoveState>()
        .FromSubContainerResolve([](Engine::Container& sub)
                                 { PlayerCoverMoveStateInstaller().InstallBindings(sub); },
                                 "CoverMoveState")
        .AsTransient();
    container.Bind<BalanceState>()
        .FromSubContainerResolve([](Engine::Container& sub) { BalanceStateInstaller().InstallBindings(sub); },
                                 "BalanceState")
        .AsTransient();

    // Most rows give two bindings for one node: "HandL" and "LeftHandPoint" both find
    // LeftHandPoint. The throwableContainer row gives only one, so the five rows make nine
    // bindings, and "WeaponHand" is not an id.
    for (const auto& [limb, node] : cLimbs)
    {
        const std::string nodeName = node;
        BindLimb(container, limb, nodeName);
        // The attack clips name their striking limb by the rig node's own name.
        if (std::string(limb) != "throwableContainer")
            BindLimb(container, nodeName, nodeName);
    }
}

// `id` is the key callers ask for and `nodeName` the node searched for. The name is captured by
// value because the caller's string is gone by the time the recipe runs.
void HumanPlayerInstaller::BindLimb(Engine::Container& container, const std::string& id,
                                    const std::string& nodeName)
{
    Engine::GameObject* self = &Owner();
    container.Bind<Engine::GameObject>(id)
        .FromMethod(
            [self, nodeName](Engine::Container&) -> Engine::GameObject*
            {
                auto* visual = self->GetComponent<Engine::CharacterVisual>();
                // The visual has to be built before its nodes are read. With no visual, or a
                // failed build, the limb resolves to null.
                if (visual == nullptr || !visual->Build())
                    return nullptr;
                // Dead references are skipped, and the first node with an exactly equal name wins
                // if several share it.
                for (const Engine::Ref<Engine::GameObject>& found : visual->Parts().nodes)
                    if (found.IsValid() && found->Name() == nodeName)
                        return found.Get();
                // A misspelt node name ends here without any report, so code asking for a limb
                // must cope with null.
                return nullptr;
            })
        .AsSingle();
}

} // namespace DefaultNamespace
