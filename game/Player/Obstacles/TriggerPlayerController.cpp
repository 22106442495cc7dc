#include "game/Player/Obstacles/TriggerPlayerController.h"

#include "game/Player/HumanPlayerController.h"

#include <algorithm>

namespace DefaultNamespace
{

void TriggerPlayerController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "colliderRelay", colliderRelay);
}

bool TriggerPlayerController::IsCovering(const HumanPlayerController& player) const
{
    return std::any_of(coveredPlayers.begin(), coveredPlayers.end(),
                       [&](const Engine::Ref<HumanPlayerController>& covered) { return covered.Get() == &player; });
}

void TriggerPlayerController::OnEnable()
{
    if (colliderRelay.IsValid())
        relayConnection = colliderRelay->Trigger.Subscribe(
            [this](Engine::Collider* other, bool entered)
            {
                if (entered)
                    Entered(other);
                else
                    Exited(other);
            });
}

void TriggerPlayerController::OnDisable()
{
    relayConnection.Disconnect();
}

void TriggerPlayerController::OnTriggerEnter(Engine::Collider& other)
{
    // With a relay the obstacle's own colliders (its solid body) are not
    // the volume it reacts to.
    if (!colliderRelay.IsValid())
        Entered(&other);
}

void TriggerPlayerController::OnTriggerExit(Engine::Collider* other)
{
    if (!colliderRelay.IsValid())
        Exited(other);
}

void TriggerPlayerController::Entered(Engine::Collider* other)
{
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(other));
    if (player == nullptr || IsCovering(*player))
        return;
    Engine::Ref<HumanPlayerController> listed(player);
    OnEnter(*player);
    // OnEnter may have destroyed this obstacle or the player; the visit is
    // recorded only for a player that still exists.
    if (listed.IsValid())
        coveredPlayers.push_back(listed);
}

void TriggerPlayerController::Exited(Engine::Collider* other)
{
    // Forget players that went away without an exit we could map (their
    // collider destroyed: `other` is null then).
    std::erase_if(coveredPlayers, [](const Engine::Ref<HumanPlayerController>& covered) { return !covered.IsValid(); });
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(other));
    if (player == nullptr || !IsCovering(*player))
        return;
    Engine::Ref<HumanPlayerController> listed(player);
    OnExit(*player);
    std::erase_if(coveredPlayers,
                  [&](const Engine::Ref<HumanPlayerController>& covered) { return covered.Get() == listed.Get(); });
}

} // namespace DefaultNamespace
