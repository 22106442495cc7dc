#pragma once

#include "game/Opponents/States/AbstractComputerState.h"

#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

class ComputerPlayerController;

// The player was lost: the opponent sweeps its cone once each way, the
// laser sweeping with it, and shoots again only if the player turns up
// straight ahead of it; otherwise it gives up.
class ComputerLookAroundState final : public AbstractComputerState
{
public:
    // How close to straight ahead a player must be to be found again.
    static constexpr float cFindAngle = 1.0f;

    void Inject(Engine::Injection& injection) override;
    void Start() override;
    void Tick() override;
    void Stop() override;

    const glm::vec3& StartDirection() const { return startDirection; }

private:
    Engine::Ref<ComputerPlayerController> playerController;
    std::shared_ptr<Engine::TweenManager> tweens;
    glm::vec3 direction1{0.0f};
    glm::vec3 direction2{0.0f};
    glm::vec3 startDirection{0.0f};
    Engine::Sequence sequence;
};

} // namespace DefaultNamespace
