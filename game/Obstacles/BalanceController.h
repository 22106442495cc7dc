#pragma once

#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/physics/BoxCollider.h"

namespace DefaultNamespace
{

// A balance beam: its trigger puts the player on the beam and lets it go
// when the player walks out at either end. The node sits on the beam's top
// centre line at the height of the player's soles, local +z along the beam;
// the box (the trigger) bounds the walk.
class BalanceController final : public TriggerPlayerController
{
    VL_COMPONENT(BalanceController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::BoxCollider* BoxCollider() const { return boxCollider.Get(); }

    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController& player) override;

    Engine::Ref<Engine::BoxCollider> boxCollider;

protected:
    void Awake() override;
};

} // namespace DefaultNamespace
