#include "game/Levels/LevelEndController.h"

#include "game/Levels/GemController.h"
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
    // A gem that falls off the level still pays: the player earned it.
    if (Engine::Rigidbody* body = other.AttachedRigidbody())
        if (auto* gem = body->Owner().GetComponent<Game::Scripts::GemController>())
            gem->TryConsume();
}

} // namespace DefaultNamespace
