#pragma once

#include "game/Obstacles/CoverController.h"
#include "game/Player/States/AbstractHorizontalConstrainedMoveState.h"

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace DefaultNamespace
{

// Crouched with the back to a cover wall: the capsule shrinks, the stick
// slides the player along the wall (never past its ends), shoves a movable
// wall when held into it, and breaks out — held away from the wall for a
// moment, backward; held past an end, with a hop around the corner and on
// into the neighbouring wall's cover when the wall names one.
class CoverMoveState final : public AbstractHorizontalConstrainedMoveState
{
public:
    static constexpr float MaxHorizontalFreeMovementPercentage = 0.99f;
    static constexpr float cBreakOutHopDuration = 0.1f;
    // Sliding along a wall while shoving it is slow.
    static constexpr float cPushingSlideFactor = 0.3f;
    // How far short of pointing straight into the wall a stick held past an
    // end still counts as breaking out (degrees from straight back).
    static constexpr float cSideBreakOutMaxAngle = 170.0f;

    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::CoverMove; }

    DefaultNamespace::CoverController* CoverController() const { return coverController.Get(); }
    void SetCoverController(DefaultNamespace::CoverController& cover);

    Engine::Transform* Obstacle() const override;
    Engine::BoxCollider* ObstacleBox() const override;

    void Start() override;
    void PhysicsTick() override;
    void Stop() override;

    glm::vec3 OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity) override;
    void OnLateTick(const glm::vec3& transformedJoystickDirection) override;

    float GetAnimatorSpeed(const glm::vec3& flatVelocity) const override;

    // 0..1: how hard the stick points into the wall, past the dead zone.
    float PushAmount() const;

    float TimeBreakingOutBack() const { return timeBreakingOutBack; }
    float TimeBreakingOutSide() const { return timeBreakingOutSide; }
    bool IsAnimatingBreakOut() const { return isAnimatingBreakOut; }

private:
    // A wall still there but squashed flat is left for good: returning to
    // the remembered wall would only start the cover on it again.
    void LeaveObstacle(DefaultNamespace::HumanPlayerController& player) override;
    // Each returns true when it replaced this state.
    bool BackBreakOut(const glm::vec3& stick, float dt);
    bool SideBreakOut(const glm::vec3& stick, float dt);
    void StartSideBreakOut(float horizontalPercentage);
    void RequestBreakOutFeedback();

    Engine::Ref<DefaultNamespace::CoverController> coverController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    float timeBreakingOutBack = 0.0f;
    float timeBreakingOutSide = 0.0f;
    bool isAnimatingBreakOut = false;
    Engine::Tween breakOutTween;
};

} // namespace DefaultNamespace
