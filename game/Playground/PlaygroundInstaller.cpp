#include "game/Playground/PlaygroundInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/EventSystem.h"

#include <memory>

namespace Playground
{
namespace
{
// The scene's own input state as the interface's pointer, kept alive with it.
class ScenePointer final : public Engine::IPointerSource
{
public:
    explicit ScenePointer(std::shared_ptr<const Engine::InputState> input)
        : mInput(std::move(input)), mSource(*mInput)
    {
    }
    Engine::PointerSample Sample() override { return mSource.Sample(); }

private:
    std::shared_ptr<const Engine::InputState> mInput;
    Engine::InputStatePointerSource mSource;
};

std::shared_ptr<Engine::InputState> BindInput(Engine::Container& container)
{
    if (container.CanResolve<std::shared_ptr<Engine::InputState>>())
        return container.Resolve<std::shared_ptr<Engine::InputState>>();
    std::shared_ptr<Engine::InputState> state;
    if (container.CanResolve<std::shared_ptr<Engine::InputSystem>>())
    {
        auto system = container.Resolve<std::shared_ptr<Engine::InputSystem>>();
        // Aliasing: the state lives as long as the input system it belongs to.
        state = std::shared_ptr<Engine::InputState>(system, &system->State());
    }
    else
        state = std::make_shared<Engine::InputState>();
    container.BindInstance(state);
    return state;
}
} // namespace

void PlaygroundInstaller::InstallBindings(Engine::Container& container)
{
    std::shared_ptr<Engine::InputState> state = BindInput(container);
    // The overlay reads the same fingers as the game (headless runs and
    // tests have no window pointer; a scripted state stands in for it).
    if (!container.CanResolve<std::shared_ptr<Engine::IPointerSource>>())
        container.BindInstance(
            std::shared_ptr<Engine::IPointerSource>(std::make_shared<ScenePointer>(state)));
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::PlaygroundInstaller);
