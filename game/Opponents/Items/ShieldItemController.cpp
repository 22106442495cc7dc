/*
 * Moves this object to the player's position in each late update, and leaves it where it is while
 * the player reference is not valid.
 */
#include "game/Opponents/Items/ShieldItemController.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ShieldItemController);

void ShieldItemController::LateUpdate()
{
    if (player.IsValid())
        GetTransform().SetPosition(player->GetTransform().Position());
}

} // namespace DefaultNamespace
