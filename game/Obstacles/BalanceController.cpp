/*
 * Links a beam's trigger to the player's balance state: entering asks the player to start
 * balancing and leaving asks it to stop, each time passing this beam.
 */
#include "game/Obstacles/BalanceController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BalanceController);

void BalanceController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "boxCollider", boxCollider);
}

void BalanceController::Awake()
{
    // An authored box wins; the object's own box is only a fallback. The check below runs after
    // it, so the error means that neither was found.
    if (!boxCollider.IsValid())
        if (auto* own = Owner().GetComponent<Engine::BoxCollider>())
            boxCollider = Engine::Ref<Engine::BoxCollider>(*own);
    if (!boxCollider.IsValid())
        Engine::Log::ErrorFrom("BalanceController", "{} has no box: the beam has no length",
                               Owner().Description());
}

void BalanceController::OnEnter(HumanPlayerController& player)
{
    player.TryStartBalanceState(*this);
}

void BalanceController::OnExit(HumanPlayerController& player)
{
    player.TryStopBalanceState(*this);
}

} // namespace DefaultNamespace
