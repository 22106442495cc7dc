#pragma once

#include "game/Opponents/States/AbstractComputerState.h"

#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class ComputerPlayerController;

// Standing guard (or crouched, while the player is out of reach, when the
// opponent is made so) until the player comes into the cone.
class ComputerIdleState final : public AbstractComputerState
{
public:
    static constexpr const char* cStandToCrouch = "Stand To Crouch";
    static constexpr const char* cCrouchIdle = "Crouch Idle";

    void Inject(Engine::Injection& injection) override;
    void Start() override;
    void Tick() override;
    void Stop() override;

private:
    Engine::Ref<ComputerPlayerController> computerPlayerController;
};

} // namespace DefaultNamespace
