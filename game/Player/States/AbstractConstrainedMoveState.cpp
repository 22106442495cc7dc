#include "game/Player/States/AbstractConstrainedMoveState.h"

#include "game/Player/HumanPlayerController.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Joystick/JoystickPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace DefaultNamespace
{

namespace
{
// Below this a box has no measurable length (and no ends).
constexpr float cMinAxisSize = 1e-4f;
// Below this volume scale a frame is squashed flat and has no inverse.
constexpr float cMinFrameDeterminant = 1e-12f;

// An obstacle scaled to 0 on an axis (squashed by an animation, say) turns
// every point taken into its frame into NaN, which would then be written
// into the player's position and body.
bool Invertible(const Engine::Transform& frame)
{
    const float determinant = glm::determinant(glm::mat3(frame.LocalToWorld()));
    return std::isfinite(determinant) && std::abs(determinant) > cMinFrameDeterminant;
}
} // namespace

void AbstractConstrainedMoveState::Inject(Engine::Injection& injection)
{
    AbstractMoveState::Inject(injection);
    injection.Get(joystickController);
    injection.Get(visuals, "visuals");
    injection.Get(tweens);
}

LibraryOrlix::FloatingJoystick::IJoystickController* AbstractConstrainedMoveState::JoystickController() const
{
    return joystickController.Get();
}

Engine::GameObject* AbstractConstrainedMoveState::Visuals() const
{
    return visuals.Get();
}

glm::vec3
AbstractConstrainedMoveState::OnPostProcessTransformedPlayerVelocity(const glm::vec3& transformedVelocity)
{
    return transformedVelocity;
}

void AbstractConstrainedMoveState::OnLateTick(const glm::vec3& transformedJoystickDirection)
{
    // The body turns toward the stick; the model keeps facing along the
    // obstacle, once its turn onto it has finished.
    if (!rotateVisualsToCoverTween.IsActive() && visuals.IsValid())
        visuals->GetTransform().SetForward(GetLookAxis());
    if (Engine::Animator* animator = GetAnimator())
        animator->SetFloat("coverDirection", GetMoveAxis(transformedJoystickDirection));
}

float AbstractConstrainedMoveState::GetPlayerHorizontalPercentage() const
{
    Engine::BoxCollider* box = ObstacleBox();
    const DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    const float size = GetColliderMoveAxisSize();
    if (box == nullptr || player == nullptr || !(std::abs(size) > cMinAxisSize))
        return 0.0f;
    const glm::vec3 local =
        box->GetTransform().InverseTransformPoint(player->GetTransform().Position()) - box->Center();
    return GetMoveAxis(local) / (size * 0.5f);
}

glm::vec3 AbstractConstrainedMoveState::OnPostProcessPlayerVelocity(const glm::vec3& velocity)
{
    Engine::Transform* obstacle = Obstacle();
    if (obstacle == nullptr)
        return velocity;
    const glm::vec3 local = ClearNoMoveAxis(obstacle->InverseTransformDirection(velocity));
    return obstacle->TransformDirection(OnPostProcessTransformedPlayerVelocity(local));
}

glm::vec3 AbstractConstrainedMoveState::TransformedJoystick() const
{
    Engine::Transform* obstacle = Obstacle();
    if (obstacle == nullptr || !joystickController.IsValid())
        return glm::vec3(0.0f);
    const glm::vec2 direction = joystickController->Direction();
    const float magnitude = joystickController->Magnitude();
    const glm::vec3 stick = glm::vec3(direction.x, 0.0f, direction.y) * magnitude;
    if (!std::isfinite(stick.x) || !std::isfinite(stick.z))
        return glm::vec3(0.0f);
    return obstacle->InverseTransformDirection(stick);
}

bool AbstractConstrainedMoveState::IsCurrent() const
{
    const DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    return !stopped && player != nullptr && player->StateMachine() != nullptr &&
           player->StateMachine()->CurrentState() ==
               static_cast<const LibraryOrlix::StateMachine::IState*>(this);
}

bool AbstractConstrainedMoveState::HasUsableObstacle() const
{
    const Engine::Transform* obstacle = Obstacle();
    const Engine::BoxCollider* box = ObstacleBox();
    return obstacle != nullptr && box != nullptr && Invertible(*obstacle) && Invertible(box->GetTransform());
}

bool AbstractConstrainedMoveState::HandOverIfObstacleGone()
{
    if (HasUsableObstacle())
        return false;
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController(); player && IsCurrent())
        LeaveObstacle(*player);
    return true;
}

void AbstractConstrainedMoveState::LeaveObstacle(DefaultNamespace::HumanPlayerController& player)
{
    player.TryStartMoveState();
}

void AbstractConstrainedMoveState::Start()
{
    AbstractMoveState::Start();
    if (visuals.IsValid() && tweens)
    {
        // A turn-back of an earlier state (or of the warm-up) would fight
        // this turn.
        tweens->KillTweensOf(&visuals->GetTransform());
        rotateVisualsToCoverTween =
            Engine::TweenLookRotation(*tweens, visuals->GetTransform(), GetLookAxis(), cTurnDuration)
                .OnComplete([this] { rotateVisualsToCoverTween.Reset(); });
    }
    if (auto* movement = JoystickPlayerController())
    {
        movement->SetSensitivity(cSensitivity);
        // The movement component is this start's own and is destroyed in
        // Stop, after the processor is taken off: it never calls a stopped
        // state.
        movement->RegisterVelocityPostProcessor(cPostProcessorId, [this](const glm::vec3& v)
                                                { return OnPostProcessPlayerVelocity(v); });
    }
}

void AbstractConstrainedMoveState::LateTick()
{
    AbstractMoveState::LateTick();
    if (HandOverIfObstacleGone())
        return;
    OnLateTick(TransformedJoystick());
}

void AbstractConstrainedMoveState::Stop()
{
    stopped = true;
    if (auto* movement = JoystickPlayerController())
    {
        movement->SetSensitivity(1.0f);
        movement->UnregisterVelocityPostProcessor(cPostProcessorId);
    }
    AbstractMoveState::Stop();
    rotateVisualsToCoverTween.Kill();
    rotateVisualsToCoverTween.Reset();
    if (visuals.IsValid() && tweens)
        Engine::TweenLocalRotation(*tweens, visuals->GetTransform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                   cTurnDuration);
}

} // namespace DefaultNamespace
