#pragma once

#include "game/Opponents/Items/AbstractPickupController.h"

#include "engine/core/Event.h"

namespace DefaultNamespace
{

// Pick-up of the shoes: the player runs faster from now on.
class ShoesController final : public AbstractPickupController
{
    VL_COMPONENT(ShoesController)

public:
    static constexpr int cCareerCounter = 7;

    // Raised, whoever listens (the gameplay screen while it is shown), the
    // first time in a level progression step that the player picks one up.
    static Engine::Event<ExtraType> GetShoes;

    ShoesController() : AbstractPickupController("GetShoes") {}

protected:
    void ApplyEffect(HumanPlayerController& player) override;
    int CareerCounter() const override { return cCareerCounter; }
    ExtraType Extra() const override { return ExtraType::speedUp; }
    void RaiseExtra() override { GetShoes.Invoke(Extra()); }
};

} // namespace DefaultNamespace
