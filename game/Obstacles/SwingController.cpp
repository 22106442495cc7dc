/*
 * Answers a player's entry by asking that player to start swinging on this obstacle.
 */
#include "game/Obstacles/SwingController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(SwingController);

void SwingController::OnEnter(HumanPlayerController& player)
{
    player.TryStartSwingState(*this);
}

} // namespace DefaultNamespace
