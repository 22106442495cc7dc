/*
 * Registers the hand-wrap pick-up and adds its point of power, which the base class applies on
 * collection whether or not the extra still pays.
 */
#include "game/Opponents/Items/HandClothController.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(HandClothController);

Engine::Event<ExtraType> HandClothController::GetHandCloth;

void HandClothController::ApplyEffect(HumanPlayerController& player)
{
    player.power += 1.0f;
}

} // namespace DefaultNamespace
