/*
 * Registers the shoes pick-up and sets the player's flag for it; being a flag, a second pair adds
 * nothing to it.
 */
#include "game/Opponents/Items/ShoesController.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ShoesController);

Engine::Event<ExtraType> ShoesController::GetShoes;

void ShoesController::ApplyEffect(HumanPlayerController& player)
{
    player.GetShoes = true;
}

} // namespace DefaultNamespace
