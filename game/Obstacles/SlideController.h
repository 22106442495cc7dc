#pragma once

#include "game/Obstacles/AbstractAnimatorPassController.h"

namespace DefaultNamespace
{

// The slide obstacle: running into its trigger starts the player's SlideState,
// which rides `Point` while the obstacle's "slide" clip moves it.
class SlideController final : public AbstractAnimatorPassController
{
    VL_COMPONENT(SlideController)

public:
    const char* TriggerName() const override { return "slide"; }

protected:
    void OnEnter(HumanPlayerController& player) override;
};

} // namespace DefaultNamespace
