#pragma once

#include "game/Obstacles/BalanceController.h"
#include "game/Player/States/AbstractForwardConstrainedMoveState.h"

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace
{

// Walking a balance beam: the player is drawn onto the beam's centre line
// (and to the height of its node) within a moment of stepping on, then
// stays on it, the stick moving it only along the beam.
class BalanceState final : public AbstractForwardConstrainedMoveState
{
public:
    static constexpr float cCentreDuration = 0.2f;

    EPlayerStateKind Kind() const override { return EPlayerStateKind::Balance; }

    DefaultNamespace::BalanceController* BalanceController() const { return balanceController.Get(); }
    void SetBalanceController(DefaultNamespace::BalanceController& beam);

    Engine::Transform* Obstacle() const override;
    Engine::BoxCollider* ObstacleBox() const override;

    void Start() override;
    void LateTick() override;
    void Stop() override;

private:
    Engine::Ref<DefaultNamespace::BalanceController> balanceController;
    // The player's offset from the centre line (beam frame), drawn to 0.
    glm::vec3 pos{0.0f};
    Engine::Tween tween;
};

} // namespace DefaultNamespace
