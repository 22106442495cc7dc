/*
 * Wires one opponent's container. The common character bindings go in first, then the opponent's
 * controller and spline follower are taken from the installer's own game object, while the state
 * machine is a component on a new object. These three are single instances; the states are
 * transient, so each resolve builds another one.
 */
#include "game/Opponents/ComputerPlayerInstaller.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerDieState.h"
#include "game/Opponents/States/ComputerIdleState.h"
#include "game/Opponents/States/ComputerLookAroundState.h"
#include "game/Opponents/States/ComputerLostPlayerState.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/States/ComputerStandAndAimAtPlayerState.h"
#include "game/Opponents/States/ComputerWalkState.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/container/Container.h"
#include "engine/container/ContainerError.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/spline/SplineFollower.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ComputerPlayerInstaller);

void ComputerPlayerInstaller::InstallBindings(Engine::Container& container)
{
    PlayerInstaller::InstallBindings(container);
    // The lambdas below capture this raw pointer, so they must not run once the owning object is
    // gone.
    Engine::GameObject* self = &Owner();
    container.Bind<ComputerPlayerController>()
        .FromMethod(
            [self](Engine::Container&) -> ComputerPlayerController*
            {
                auto* opponent =
                    dynamic_cast<ComputerPlayerController*>(self->GetComponent<PlayerController>());
                // A null here means either that the object has no PlayerController or that it has
                // one of another type, since dynamic_cast passes null through. Both end in the
                // same error.
                if (opponent == nullptr)
                    throw Engine::ContainerError("ComputerPlayerInstaller on " + self->Description() +
                                                 ": the character is not a ComputerPlayerController");
                return opponent;
            })
        .AsSingle();
    // Unlike the controller, the follower is handed on unchecked, exactly as GetComponent returns
    // it.
    container.Bind<Engine::SplineFollower>()
        .FromMethod([self](Engine::Container&) { return self->GetComponent<Engine::SplineFollower>(); })
        .AsSingle();
    container.Bind<LibraryOrlix::StateMachine::StateMachineController>()
        .FromNewComponentOnNewObject()
        .AsSingle();

    // Transient, so members set during one run of a state don't carry over into the next resolved
    // object.
    container.Bind<ComputerIdleState>().AsTransient();
    container.Bind<ComputerShootPlayerState>().AsTransient();
    container.Bind<ComputerLookAroundState>().AsTransient();
    container.Bind<ComputerLostPlayerState>().AsTransient();
    container.Bind<ComputerStandAndAimAtPlayerState>().AsTransient();
    container.Bind<ComputerDieState>().AsTransient();
    container.Bind<ComputerWalkState>().AsTransient();
}

} // namespace DefaultNamespace
