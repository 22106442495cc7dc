/*
 * Collects what a run needs, then drives the application's frames itself: the pilot is installed
 * as the input stage's feed and acts in each frame until it reports an end. Each failed lookup
 * returns null with a message before the feed is set.
 */
#include "game/Autopilot/AutopilotRunner.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/InputSystem.h"

namespace DefaultNamespace
{

std::unique_ptr<Autopilot> AutopilotRunner::Run(Engine::Application& application, std::uint64_t scene,
                                                const std::string& routeName, std::uint64_t maxFrames,
                                                std::string& error)
{
    Engine::Container* context = application.Scenes().ContextOf(static_cast<Engine::SceneId>(scene));
    Engine::SignalBus* bus = context != nullptr ? context->Bus() : nullptr;
    if (bus == nullptr)
    {
        error = "the scene has no level context to fly in";
        return nullptr;
    }
    Engine::InputSystem* input = application.Input();
    if (input == nullptr)
    {
        error = "the application has no input stage";
        return nullptr;
    }
    std::unique_ptr<Autopilot> pilot = Autopilot::Create(application.GetWorld(), *bus, routeName, error);
    if (!pilot)
        return nullptr;
    Autopilot* flying = pilot.get();
    input->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    Engine::Runtime& runtime = application.GetRuntime();
    // With maxFrames 3, frames 0, 1 and 2 run at most; a run cut off that way comes back with its
    // result still Running.
    for (std::uint64_t frame = 0; !flying->IsDone() && (maxFrames == 0 || frame < maxFrames); ++frame)
        runtime.RunFrame(0.0f);
    // One more frame lifts the finger, so nothing is left pressed.
    if (flying->IsDone())
        runtime.RunFrame(0.0f);
    // The feed captured a raw pointer, so it is cleared before ownership of the pilot passes to
    // the caller.
    input->SetFeed({});
    return pilot;
}

} // namespace DefaultNamespace
