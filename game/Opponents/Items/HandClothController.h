#pragma once

#include "game/Opponents/Items/AbstractPickupController.h"

#include "engine/core/Event.h"

namespace DefaultNamespace
{

// Pick-up of the hand wraps: one more point of punch power, without a bound.
class HandClothController final : public AbstractPickupController
{
    VL_COMPONENT(HandClothController)

public:
    static constexpr int cCareerCounter = 8;

    // Raised, whoever listens (the gameplay screen while it is shown), the
    // first time in a level progression step that the player picks one up.
    static Engine::Event<ExtraType> GetHandCloth;

    HandClothController() : AbstractPickupController("GetHandCloth") {}

protected:
    void ApplyEffect(HumanPlayerController& player) override;
    int CareerCounter() const override { return cCareerCounter; }
    ExtraType Extra() const override { return ExtraType::atkSpeed; }
    void RaiseExtra() override { GetHandCloth.Invoke(Extra()); }
};

} // namespace DefaultNamespace
