/*
 * Binds the bullet factory as a single instance, so the guns that resolve it from this container
 * share one factory instead of each making its own.
 */
#include "game/Playground/WeaponShowcaseInstaller.h"

#include "game/Opponents/Weapons/BulletControllerFactory.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace Playground
{

void WeaponShowcaseInstaller::InstallBindings(Engine::Container& container)
{
    container.Bind<DefaultNamespace::BulletController::Factory>()
        .FromNew<DefaultNamespace::BulletController::Factory>()
        .AsSingle();
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::WeaponShowcaseInstaller);
