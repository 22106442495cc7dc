/*
 * Answers a player's entry by asking that player to start vaulting over this obstacle.
 */
#include "game/Obstacles/VaultController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(VaultController);

void VaultController::OnEnter(HumanPlayerController& player)
{
    player.TryStartVaultState(*this);
}

} // namespace DefaultNamespace
