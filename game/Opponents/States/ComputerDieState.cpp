/*
 * Does its work on entry: Start switches off the weapon's laser and then lets the opponent die.
 */
#include "game/Opponents/States/ComputerDieState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"

#include "engine/container/Container.h"

namespace DefaultNamespace
{

void ComputerDieState::Inject(Engine::Injection& injection)
{
    injection.Get(computerPlayerController);
}

void ComputerDieState::Start()
{
    ComputerPlayerController* self = computerPlayerController.Get();
    if (self == nullptr)
        return;
    // An opponent without a weapon skips only the laser step and still dies.
    if (AttributeWeaponController* weapon = self->Weapon())
        weapon->ToggleLaserEnabled(false);
    self->Die();
}

} // namespace DefaultNamespace
