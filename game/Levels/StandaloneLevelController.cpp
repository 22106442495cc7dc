/*
 * Drives a lone level through its signal bus: Start subscribes to the finish and revive signals,
 * the first Update shows the move screen and starts the level, and after that the outcome changes
 * only when one of those signals arrives.
 */
#include "game/Levels/StandaloneLevelController.h"

#include "game/Levels/LevelController.h"
#include "game/Screens/MoveScreenController.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(StandaloneLevelController);

void StandaloneLevelController::Inject(Engine::Injection& injection)
{
    injection.Get(level);
    injection.Optional(moveScreen);
    injection.Get(bus);
}

void StandaloneLevelController::Start()
{
    using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;
    finished =
        bus->Subscribe<LevelFinishedSignal>([this](const LevelFinishedSignal& signal)
                                            { outcome = signal.Success() ? EOutcome::Won : EOutcome::Lost; });
    revive = bus->Subscribe<ReviveSignal>(
        [this]
        {
            if (LevelController* current = level.Get())
            {
                // Reset before the revive call, so that a finish signal raised while the player is
                // being revived is not overwritten with Playing.
                outcome = EOutcome::Playing;
                current->RevivePlayer();
            }
        });
}

void StandaloneLevelController::Update()
{
    if (started)
        return;
    started = true;
    // The screen is an optional injection; without one the level still starts.
    if (MoveScreenController* screen = moveScreen.Get())
    {
        screen->Toggle(true, true);
        screen->SetJoystickGraphicEnabled(true, true);
    }
    if (LevelController* current = level.Get())
        current->StartLevel();
}

} // namespace DefaultNamespace
