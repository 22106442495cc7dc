#include "game/Playground/PlaygroundInstaller.h"

#include "engine/container/Container.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/scenes/InstallerRegistry.h"

namespace Playground
{

void PlaygroundInstaller::InstallBindings(Engine::Container& container)
{
    if (container.CanResolve<std::shared_ptr<Engine::InputState>>())
        return;
    if (container.CanResolve<std::shared_ptr<Engine::InputSystem>>())
    {
        auto system = container.Resolve<std::shared_ptr<Engine::InputSystem>>();
        // Aliasing: the state lives as long as the input system it belongs to.
        container.BindInstance(std::shared_ptr<Engine::InputState>(system, &system->State()));
        return;
    }
    container.BindInstance(std::make_shared<Engine::InputState>());
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::PlaygroundInstaller);
