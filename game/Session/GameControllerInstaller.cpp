/*
 * Sets up what the session needs in one container: the game controller, a list of opponents and a
 * state machine, each bound as a single shared instance. The controller and the state machine are
 * components on new objects of their own, while the list comes from a function run on request.
 */
#include "game/Session/GameControllerInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/scene/World.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Session/GameController.h"

#include "library/StateMachine/StateMachineController.h"
#include <vector>

namespace DefaultNamespace
{

void GameControllerInstaller::InstallBindings(Engine::Container& container)
{
    // Without NonLazy the controller would be created only once something else asked for it.
    container.Bind<GameController>().FromNewComponentOnNewObject().AsSingle().NonLazy();
    // The opponents present when this is first asked for; nothing reads it
    // (it goes stale with the first level change).
    container.Bind<std::vector<Engine::Ref<ComputerPlayerController>>>()
        .FromMethod(
            [](Engine::Container& requester)
            {
                std::vector<Engine::Ref<ComputerPlayerController>> opponents;
                for (ComputerPlayerController* opponent :
                     requester.GetWorld().FindObjectsOfType<ComputerPlayerController>(true))
                    opponents.emplace_back(opponent);
                // The local vector is moved, so its references go into the shared list without
                // being copied.
                return std::make_shared<std::vector<Engine::Ref<ComputerPlayerController>>>(
                    std::move(opponents));
            })
        .AsSingle();
    container.Bind<LibraryOrlix::StateMachine::StateMachineController>()
        .FromNewComponentOnNewObject()
        .AsSingle();
}

} // namespace DefaultNamespace

// Stands outside the namespace, hence the fully qualified name.
VL_REGISTER_INSTALLER(DefaultNamespace::GameControllerInstaller);
