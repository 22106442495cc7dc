#include "game/Levels/LevelEndController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/physics/Rigidbody.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(LevelEndController);

void LevelEndController::OnTriggerEnter(Engine::Collider& other)
{
    PlayerController* character = PlayerController::GetFromCollider(&other);
    if (character != nullptr && !character->IsDead())
        character->Die();
}

} // namespace DefaultNamespace
