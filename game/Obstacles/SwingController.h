#pragma once

#include "game/Obstacles/AbstractAnimatorPassController.h"

namespace DefaultNamespace
{

// The swing obstacle: running into its trigger starts the player's SwingState,
// which rides `Point` while the obstacle's "swing" clip moves it.
class SwingController final : public AbstractAnimatorPassController
{
    VL_COMPONENT(SwingController)

public:
    const char* TriggerName() const override { return "swing"; }

protected:
    void OnEnter(HumanPlayerController& player) override;
};

} // namespace DefaultNamespace
