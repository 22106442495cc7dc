#pragma once

#include "game/Opponents/States/AbstractComputerState.h"

#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class ComputerPlayerController;

// A state that aims: it counts and fires only while the aiming loop
// ("Stand") plays, not while the opponent is still getting up, and it lets
// the aim tilt down to the player exactly then.
class AbstractComputerAimState : public AbstractComputerState
{
public:
    static constexpr const char* cStandAnimation = "Stand";

    void Inject(Engine::Injection& injection) override;
    void Tick() override;

    bool IsStanding() const { return isStanding; }

    // The share of the way to turn towards the player this frame: `rate`
    // (per second) times `dt`, within 0..1; a rate that is no number turns
    // nothing rather than poisoning the facing.
    static float TurnFactor(float rate, float dt);

protected:
    ComputerPlayerController* Opponent() const { return playerController.Get(); }

private:
    Engine::Ref<ComputerPlayerController> playerController;
    bool isStanding = false;
};

} // namespace DefaultNamespace
