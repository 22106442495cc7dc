#pragma once

#include "game/Player/HumanPlayerController.h"
#include "game/Player/States/AbstractMoveState.h"

#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class BoxCollider;
class GameObject;
class Transform;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::FloatingJoystick
{
class IJoystickController;
}

namespace DefaultNamespace
{

// A thumb-steered state held to one axis of an obstacle (a wall, a ledge, a
// beam). The stick still drives the movement component as on the ground;
// this base rewrites each velocity into the obstacle's frame, drops the
// blocked axis and hands the rest to the obstacle's own hook. The model is
// held facing along the obstacle while the body keeps turning toward the
// stick, so the thumb never fights the pose.
class AbstractConstrainedMoveState : public AbstractMoveState
{
public:
    static constexpr const char* cPostProcessorId = "AbstractConstrainedMoveState.Constraint";
    static constexpr float cTurnDuration = 0.2f;
    static constexpr float cSensitivity = 0.8f;

    void Inject(Engine::Injection& injection) override;

    // The node whose local frame is the constraint frame, and the box whose
    // centre and size bound the free axis. Either may be gone (the obstacle
    // was destroyed): the state then hands the player back to running.
    virtual Engine::Transform* Obstacle() const = 0;
    virtual Engine::BoxCollider* ObstacleBox() const = 0;

    // The free-axis component of a vector in the obstacle's frame.
    virtual float GetMoveAxis(const glm::vec3& localDirection) const = 0;
    // The vector with the blocked horizontal axis set to 0 (height is kept:
    // gravity still acts).
    virtual glm::vec3 ClearNoMoveAxis(const glm::vec3& localDirection) const = 0;
    // The world direction the model faces while the state runs.
    virtual glm::vec3 GetLookAxis() const = 0;
    // The box's length along the free axis, in the obstacle's units.
    virtual float GetColliderMoveAxisSize() const = 0;
    // Reshapes the constrained velocity (in the obstacle's frame).
    virtual glm::vec3 OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity);
    // Runs late in every frame with the stick in the obstacle's frame.
    virtual void OnLateTick(const glm::vec3& transformedJoystickDirection);

    // −1 at one end of the box, 0 at its centre, +1 at the other end (not
    // clamped); 0 for a box of no length, which has no ends to measure from.
    float GetPlayerHorizontalPercentage() const;
    // The movement component's post-processor: into the obstacle's frame,
    // the blocked axis removed, the obstacle's hook, back to the world.
    glm::vec3 OnPostProcessPlayerVelocity(const glm::vec3& velocity);

    LibraryOrlix::FloatingJoystick::IJoystickController* JoystickController() const;
    const Engine::Tween& RotateVisualsToCoverTween() const { return rotateVisualsToCoverTween; }

    void Start() override;
    void LateTick() override;
    void Stop() override;

protected:
    Engine::GameObject* Visuals() const;
    Engine::TweenManager* Tweens() const { return tweens.get(); }
    // The stick as a ground vector scaled by its deflection, in the
    // obstacle's frame (raw: below the dead zone too).
    glm::vec3 TransformedJoystick() const;
    // Whether this state is still the player's active one: continuations
    // that outlive a frame check it before they act.
    bool IsCurrent() const;
    // The obstacle and its box are there and neither is squashed flat (a
    // frame without an inverse turns every point taken into it into NaN).
    bool HasUsableObstacle() const;
    // The obstacle is gone (or squashed flat): forget it and give the player
    // back the run.
    // Returns true when it did (the state has then been replaced).
    bool HandOverIfObstacleGone();
    // How the player is given the run back from an unusable obstacle.
    virtual void LeaveObstacle(DefaultNamespace::HumanPlayerController& player);

private:
    Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController> joystickController;
    Engine::Ref<Engine::GameObject> visuals;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Tween rotateVisualsToCoverTween;
    bool stopped = false;
};

} // namespace DefaultNamespace
