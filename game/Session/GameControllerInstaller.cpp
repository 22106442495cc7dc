#include "game/Session/GameControllerInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "game/Levels/LevelController.h"
#include "game/Session/GameController.h"
#include "library/StateMachine/StateMachineController.h"

namespace DefaultNamespace
{

void GameControllerInstaller::InstallBindings(Engine::Container& container)
{
    container.Bind<GameController>().FromNewComponentOnNewObject().AsSingle().NonLazy();
    container.Bind<LibraryOrlix::StateMachine::StateMachineController>()
        .FromNewComponentOnNewObject()
        .AsSingle();
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::GameControllerInstaller);
