#include "game/World/WorldController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "game/Persistence/DataModel.h"
#include "game/Session/Settings.h"

#include <algorithm>

namespace DefaultNamespace
{

void WorldController::Inject(Engine::Injection& injection)
{
    injection.Get(dataModel);
    injection.Get(settings);
}

int WorldController::WorldIndex() const
{
    return dataModel->WorldIndex();
}

int WorldController::LevelsCompletedSinceNewWorld() const
{
    return dataModel->LevelsCompletedSinceNewWorld();
}

int WorldController::LevelsInCurrentWorld() const
{
    const std::vector<int>& perWorld = settings->levelsPerWorld;
    if (perWorld.empty())
        return 1;
    const int last = static_cast<int>(perWorld.size()) - 1;
    const int index = std::clamp(WorldIndex(), 0, last);
    return std::max(1, perWorld[static_cast<std::size_t>(index)]);
}

bool WorldController::IsLastLevelOfWorld() const
{
    return LevelsCompletedSinceNewWorld() + 1 >= LevelsInCurrentWorld();
}

void WorldController::IncreaseProgress()
{
    dataModel->SetLevelsCompletedSinceNewWorld(LevelsCompletedSinceNewWorld() + 1);
    if (LevelsCompletedSinceNewWorld() >= LevelsInCurrentWorld())
    {
        dataModel->SetLevelsCompletedSinceNewWorld(0);
        dataModel->SetWorldIndex(WorldIndex() + 1);
    }
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldController);
