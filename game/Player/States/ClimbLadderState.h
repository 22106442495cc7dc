#pragma once

#include "game/Player/States/AbstractPlayerState.h"

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class TweenManager;
}
namespace LibraryOrlix::FloatingJoystick
{
class IJoystickController;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
class InputController;
} // namespace LibraryOrlix::Miscellaneous::Controller
namespace LibraryOrlix::StateMachine
{
class StateMachineController;
}

namespace DefaultNamespace
{

class HumanPlayerController;
class LadderView;

// Climbing a ladder: the stick's vertical deflection drives the body up or
// down at `ladderClimbSpeed` metres per second of game time (whatever the
// physics step), the body is held on the ladder's line and faces the
// ladder, and gravity is off so a thumb held still keeps the player where
// it is. It ends when the finger lifts, when the player reaches the ground
// going down, or when the player climbs out of the ladder's trigger at the
// top — each time straight into running.
class ClimbLadderState final : public AbstractPlayerState
{
public:
    static constexpr float cDrawOnDuration = 0.2f;

    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::ClimbLadder; }

    DefaultNamespace::LadderView* LadderView() const;
    void SetLadderView(DefaultNamespace::LadderView& ladder);

    void Start() override;
    void PhysicsTick() override;
    void LateTick() override;
    void Stop() override;
    float GetAnimatorSpeed(const glm::vec3& flatVelocity) const override;

private:
    float StickVertical() const;
    void NextState();

    Engine::Ref<DefaultNamespace::LadderView> ladderView;
    Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController> floatingJoystickController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputController> inputController;
    Engine::Ref<LibraryOrlix::StateMachine::StateMachineController> stateMachineController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    Engine::Ref<DefaultNamespace::HumanPlayerController> humanPlayerController;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<int> tweenToken;
    Engine::ScopedConnection exitConnection;
    glm::vec3 targetPos{0.0f};
    bool usedGravity = true;
    bool leaving = false;
};

} // namespace DefaultNamespace
