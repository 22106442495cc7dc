#include "game/Obstacles/TriggerPlayerController.h"

#include "game/Player/ColliderController.h"
#include "game/Player/HumanPlayerController.h"
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/physics/Collider.h"
#include "engine/scene/FieldVisitor.h"

#include <algorithm>

namespace DefaultNamespace
{

namespace
{
// The human player whose capsule `collider` is, or null.
HumanPlayerController* PlayerOfCapsule(const Engine::Collider* collider)
{
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(collider));
    if (player == nullptr)
        return nullptr;
    const ColliderController* capsule = player->GetColliderController();
    if (capsule != nullptr && capsule->Capsule() != nullptr && capsule->Capsule() != collider)
        return nullptr;
    return player;
}

bool Contains(const std::vector<Engine::Ref<HumanPlayerController>>& list,
              const HumanPlayerController* player)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.Get() == player; });
}

void Remove(std::vector<Engine::Ref<HumanPlayerController>>& list, const HumanPlayerController* player)
{
    std::erase_if(list, [&](const auto& p) { return !p.IsValid() || p.Get() == player; });
}
} // namespace

void TriggerPlayerController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "colliderRelay", colliderRelay);
}

bool TriggerPlayerController::IsCovering(const HumanPlayerController& player) const
{
    return Contains(*coveredPlayers, &player);
}

void TriggerPlayerController::OnEnable()
{
    if (colliderRelay.IsValid())
        relayConnection = colliderRelay->Trigger.Subscribe([this](Engine::Collider* other, bool entered)
                                                           { OnRelayedTrigger(other, entered); });
}

void TriggerPlayerController::OnDisable()
{
    relayConnection.Disconnect();
}

void TriggerPlayerController::OnTriggerEnter(Engine::Collider& other)
{
    // With a relay the obstacle's own colliders (its solid wall, say) are
    // not the volume that counts.
    if (!colliderRelay.IsValid())
        Enter(other);
}

void TriggerPlayerController::OnTriggerExit(Engine::Collider* other)
{
    if (!colliderRelay.IsValid())
        Exit(other);
}

void TriggerPlayerController::OnRelayedTrigger(Engine::Collider* other, bool entered)
{
    if (entered && other != nullptr)
        Enter(*other);
    else if (!entered)
        Exit(other);
}

void TriggerPlayerController::Enter(Engine::Collider& other)
{
    HumanPlayerController* player = PlayerOfCapsule(&other);
    if (player == nullptr)
        return;
    // Back inside a volume whose exit was held: the same visit goes on.
    Remove(*heldPlayers, player);
    if (IsCovering(*player))
        return;
    // Listed after the call, as a visit is: an OnEnter that ends the visit
    // at once (a refused request) still counts as this visit.
    Engine::Ref<HumanPlayerController> ref(*player);
    OnEnter(*player);
    if (ref.IsValid() && !IsCovering(*player))
        coveredPlayers->push_back(ref);
}

void TriggerPlayerController::Exit(Engine::Collider* other)
{
    // A destroyed capsule leaves no player to tell; forget whoever is gone.
    if (other == nullptr)
    {
        Remove(*coveredPlayers, nullptr);
        Remove(*heldPlayers, nullptr);
        return;
    }
    HumanPlayerController* player = PlayerOfCapsule(other);
    if (player == nullptr || !IsCovering(*player) || Contains(*heldPlayers, player))
        return;
    if (HoldsVisit(*player))
    {
        heldPlayers->push_back(Engine::Ref<HumanPlayerController>(*player));
        return;
    }
    EndVisit(*player);
}

void TriggerPlayerController::EndVisit(HumanPlayerController& player)
{
    Engine::Ref<HumanPlayerController> ref(player);
    OnExit(player);
    if (ref.IsValid())
        Remove(*coveredPlayers, &player);
    else
        Remove(*coveredPlayers, nullptr);
}

void TriggerPlayerController::FixedUpdate()
{
    if (heldPlayers->empty())
        return;
    for (const Engine::Ref<HumanPlayerController>& held : std::vector(*heldPlayers))
    {
        if (!held.IsValid())
            continue;
        if (HoldsVisit(*held))
            continue;
        Remove(*heldPlayers, held.Get());
        EndVisit(*held);
    }
    Remove(*heldPlayers, nullptr);
}

} // namespace DefaultNamespace
