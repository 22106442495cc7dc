#include "game/Player/States/DeadState.h"

#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"

namespace DefaultNamespace
{

void DeadState::Inject(Engine::Injection& injection)
{
    AbstractPlayerState::Inject(injection);
    // A player shown outside a level (a preview, a test bench) has nothing
    // to report to.
    injection.Optional(levelController);
}

void DeadState::Start()
{
    AbstractPlayerState::Start();
    if (levelController.IsValid())
        levelController->FinishLevel(false);
}

} // namespace DefaultNamespace
