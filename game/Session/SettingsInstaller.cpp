/*
 * Binds a shared copy of the settings held by the installer, so later changes to that member do
 * not reach the bound record.
 */
#include "game/Session/SettingsInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace DefaultNamespace
{

void SettingsInstaller::InstallBindings(Engine::Container& container)
{
    container.BindInstance(std::make_shared<Settings>(settings));
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::SettingsInstaller);
