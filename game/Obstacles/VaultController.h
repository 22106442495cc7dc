#pragma once

#include "game/Obstacles/AbstractAnimatorPassController.h"

namespace DefaultNamespace
{

// The vault obstacle: running into its trigger starts the player's VaultState,
// which rides `Point` while the obstacle's "vault" clip moves it.
class VaultController final : public AbstractAnimatorPassController
{
    VL_COMPONENT(VaultController)

public:
    const char* TriggerName() const override { return "vault"; }

protected:
    void OnEnter(HumanPlayerController& player) override;
};

} // namespace DefaultNamespace
