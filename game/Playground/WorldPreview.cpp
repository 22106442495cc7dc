/*
 * Cycles through the world styles on a timer. Start shows the first world, and Show applies a
 * style, waits and calls itself with the next index, which is not wrapped here. Only the first
 * world sets the sky instantly.
 */
#include "game/Playground/WorldPreview.h"

#include "game/Session/Settings.h"
#include "game/World/SkyboxView.h"
#include "game/World/WorldController.h"
#include "game/World/WorldStylingController.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

namespace Playground
{

VL_REGISTER_COMPONENT(WorldPreview);

using DefaultNamespace::Game::Scripts::World::WorldController;

void WorldPreview::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "firstWorld", firstWorld);
    Engine::Field(visitor, "seconds", seconds);
}

void WorldPreview::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(styling);
    injection.Optional(skybox);
}

void WorldPreview::Start()
{
    Show(firstWorld, true);
}

void WorldPreview::Show(int world, bool instantly)
{
    // Returning here also ends the cycle, since the next step is scheduled only at the bottom. A
    // missing styling controller or skybox merely skips its own part.
    if (!settings)
        return;
    const auto& style = WorldController::StyleOf(*settings, world);
    if (styling)
        styling->Apply(style);
    if (skybox)
        skybox->Apply(style, instantly);
    DefaultNamespace::PromiseTools::Duration(*this, seconds, true)
        .Then([this, world] { Show(world + 1, false); })
        .Done("WorldPreview");
}

} // namespace Playground
