/*
 * Sets up the signal bus, the world signal and one styling controller, created as a component on a
 * new object of its own.
 */
#include "game/Playground/WorldPreviewInstaller.h"

#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/World/WorldStylingController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace Playground
{

void WorldPreviewInstaller::InstallBindings(Engine::Container& container)
{
    // The bus has to be installed first, because the declaration below goes through it.
    container.InstallSignalBus();
    container.Bus()->DeclareSignal<DefaultNamespace::ApplyWorldSignal>().OptionalSubscriber();
    container.Bind<DefaultNamespace::Game::Scripts::World::WorldStylingController>()
        .FromNewComponentOnNewObject()
        .AsSingle();
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::WorldPreviewInstaller);
