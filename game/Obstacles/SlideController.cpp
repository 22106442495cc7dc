/*
 * Answers a player's entry by asking that player to start sliding on this obstacle.
 */
#include "game/Obstacles/SlideController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(SlideController);

void SlideController::OnEnter(HumanPlayerController& player)
{
    player.TryStartSlideState(*this);
}

} // namespace DefaultNamespace
