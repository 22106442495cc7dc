/*
 * Turns a physics contact into a won level: the touching collider is traced to its character, and
 * the level taken from the container is finished with success.
 */
#include "game/Levels/LevelFinishTrigger.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/physics/Rigidbody.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(LevelFinishTrigger);

void LevelFinishTrigger::Inject(Engine::Injection& injection)
{
    injection.Get(level);
}

void LevelFinishTrigger::OnTriggerEnter(Engine::Collider& other)
{
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(&other));
    LibraryOrlix::LevelManagement::Model::AbstractLevel* current = level.Get();
    // The cast gives null both for a collider without a character and for a character of another
    // type, so one test covers the two.
    if (player == nullptr || player->IsDead() || current == nullptr || !current->IsActivated())
        return;
    current->FinishLevel(true);
}

} // namespace DefaultNamespace
