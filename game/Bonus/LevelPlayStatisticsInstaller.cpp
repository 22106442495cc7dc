/*
 * Puts the statistics record and its controller into the container.
 */
#include "game/Bonus/LevelPlayStatisticsInstaller.h"

#include "game/Bonus/LevelPlayStatisticsController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"

namespace DefaultNamespace::Assets::Game::Scripts::Bonus
{

void LevelPlayStatisticsInstaller::InstallBindings(Engine::Container& container)
{
    // The container gets a copy of the installer's record, so entries added during play never
    // reach the asset's own field.
    container.BindInstance(std::make_shared<LevelPlayStatisticsModel>(levelPlayStatisticsModel));
    container.Bind<LevelPlayStatisticsController>().FromNewComponentOnNewObject().AsSingle().NonLazy();
}

} // namespace DefaultNamespace::Assets::Game::Scripts::Bonus

VL_REGISTER_INSTALLER(DefaultNamespace::Assets::Game::Scripts::Bonus::LevelPlayStatisticsInstaller);
