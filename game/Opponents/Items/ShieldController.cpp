/*
 * Registers the shield pick-up and gives the player his shield on collection, whether or not the
 * extra is still due.
 */
#include "game/Opponents/Items/ShieldController.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ShieldController);

Engine::Event<ExtraType> ShieldController::GetShield;

void ShieldController::ApplyEffect(HumanPlayerController& player)
{
    player.SetHasShield(true);
}

} // namespace DefaultNamespace
