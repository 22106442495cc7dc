#pragma once

#include "game/Opponents/States/AbstractComputerAimState.h"

namespace DefaultNamespace
{

// Stands and turns slowly towards the player until he is straight ahead,
// then shoots; loses him like the shooting state does. Nothing in the game
// enters it yet: it is kept for levels that want a slower guard.
class ComputerStandAndAimAtPlayerState final : public AbstractComputerAimState
{
public:
    // How close to straight ahead the player must be to start shooting.
    static constexpr float cShootAngle = 1.0f;

    void Start() override;
    void Tick() override;

    float PlayerOutOfSightDuration() const { return playerOutOfSightDuration; }

private:
    float playerOutOfSightDuration = 0.0f;
};

} // namespace DefaultNamespace
