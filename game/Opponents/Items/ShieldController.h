#pragma once

#include "game/Opponents/Items/AbstractPickupController.h"

#include "engine/core/Event.h"

namespace DefaultNamespace
{

// Pick-up of the shield: the next shot that would kill the player is absorbed.
class ShieldController final : public AbstractPickupController
{
    VL_COMPONENT(ShieldController)

public:
    static constexpr int cCareerCounter = 6;

    // Raised, whoever listens (the gameplay screen while it is shown), the
    // first time in a level progression step that the player picks one up.
    static Engine::Event<ExtraType> GetShield;

    ShieldController() : AbstractPickupController("GetShield") {}

protected:
    void ApplyEffect(HumanPlayerController& player) override;
    int CareerCounter() const override { return cCareerCounter; }
    ExtraType Extra() const override { return ExtraType::defend; }
    void RaiseExtra() override { GetShield.Invoke(Extra()); }
};

} // namespace DefaultNamespace
