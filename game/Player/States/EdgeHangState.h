#pragma once

#include "game/Obstacles/EdgeHangController.h"
#include "game/Player/States/AbstractHorizontalConstrainedMoveState.h"

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace DefaultNamespace
{

// Hanging from a ledge: pulled within 0.2 s to the ledge's hanging height
// and depth, the body floats (no gravity), the capsule crouches, and the
// stick shuffles the player along the ledge — never past its ends, never up
// or away. Held toward the top (the ledge's +z) past the cover break-out
// threshold for the cover break-out hold, once the first
// `edgeHangClimbDelay` seconds are over, it climbs: the ledge's rig plays
// from where the player hangs and the body follows its `Point` until the
// ledge reports the end, which returns the player to movement on the top.
//
// A climb the rig never finishes (broken content) is given up after its
// expected length and a margin, so a ledge never keeps the player.
class EdgeHangState final : public AbstractHorizontalConstrainedMoveState
{
public:
    static constexpr float cPullDuration = 0.2f;
    static constexpr float cClimbOverrun = 1.0f;
    static constexpr float cUnknownClimbLimit = 5.0f;

    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::EdgeHang; }

    DefaultNamespace::EdgeHangController* EdgeHangController() const { return edgeHangController.Get(); }
    void SetEdgeHangController(DefaultNamespace::EdgeHangController& edge) { edgeHangController = &edge; }

    Engine::Transform* Obstacle() const override;
    Engine::BoxCollider* ObstacleBox() const override;

    void Start() override;
    void Stop() override;

    glm::vec3 OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity) override;
    void OnLateTick(const glm::vec3& transformedJoystickDirection) override;

    void TryDoClimb();

    bool IsClimbing() const { return isClimbing; }
    float ClimbCumulativeTime() const { return climbCumulativeTime; }

private:
    void OnClimbFinished();
    double Now() const;

    Engine::Ref<DefaultNamespace::EdgeHangController> edgeHangController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    Engine::ScopedConnection finishConnection;
    bool isClimbing = false;
    bool usedGravity = true;
    float climbCumulativeTime = 0.0f;
    double mayClimbTime = 0.0;
    double climbGiveUpTime = 0.0;
};

} // namespace DefaultNamespace
