#pragma once

#include "game/Opponents/States/AbstractComputerState.h"

#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class ComputerPlayerController;

// Gives the player up: forgets where he was, lowers the gun and goes back
// to standing guard or patrolling, at once.
class ComputerLostPlayerState final : public AbstractComputerState
{
public:
    void Inject(Engine::Injection& injection) override;
    void Start() override;

private:
    Engine::Ref<ComputerPlayerController> playerController;
};

} // namespace DefaultNamespace
