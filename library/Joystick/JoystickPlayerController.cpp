#include "library/Joystick/JoystickPlayerController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace LibraryOrlix::Joystick
{

VL_REGISTER_COMPONENT(JoystickPlayerController);

namespace
{
constexpr float cCentredStick = 0.01f;
constexpr float cNoSpeed = 1e-4f;
} // namespace

void JoystickPlayerController::Inject(Engine::Injection& injection)
{
    injection.Get(inputController);
    injection.Get(joystickController);
    injection.Get(settings);
    injection.Get(body);
}

void JoystickPlayerController::RegisterVelocityPostProcessor(const std::string& id,
                                                             VelocityPostProcessor processor)
{
    for (const PostProcessor& existing : velocityPostProcessors)
        if (existing.id == id)
            return;
    velocityPostProcessors.push_back({id, std::move(processor)});
}

void JoystickPlayerController::UnregisterVelocityPostProcessor(const std::string& id)
{
    std::erase_if(velocityPostProcessors, [&](const PostProcessor& p) { return p.id == id; });
}

void JoystickPlayerController::FixedUpdate()
{
    UpdateMovement(GetWorld().GetTime().FixedDeltaTime());
}

void JoystickPlayerController::UpdateMovement(float dt)
{
    if (!hasControl)
    {
        moveSpeed = glm::mix(moveSpeed, 0.0f, std::clamp(dt * 10.0f, 0.0f, 1.0f));
        return;
    }
    if (!body.IsValid() || !inputController.IsValid() || !joystickController.IsValid())
        return;
    glm::vec3 velocity = body->Velocity();
    if (inputController->IsTouching())
    {
        const glm::vec2 stick = joystickController->Direction();
        const float magnitude = joystickController->Magnitude() * sensitivity;
        // A centred stick leaves the body entirely to physics this step; so
        // does a stick that reads NaN or infinite (a broken device or view),
        // which would otherwise reach the body's velocity and facing.
        if (!(glm::length(stick) > cCentredStick) || !std::isfinite(stick.x) || !std::isfinite(stick.y) ||
            !std::isfinite(magnitude))
            return;
        lastDirection = {stick.x, 0.0f, stick.y};
        lastMagnitude = magnitude;
        const float deadZone = settings->playerSpeedDeadZonePercentage;
        if (lastMagnitude >= deadZone)
        {
            const float t = deadZone < 1.0f
                                ? std::clamp((lastMagnitude - deadZone) / (1.0f - deadZone), 0.0f, 1.0f)
                                : 1.0f;
            const glm::vec3 along =
                settings->movementType == JoystickPlayerMovementTypes::MoveForwardDirection
                    ? GetTransform().Rotation() * Engine::Math::cForward
                    : glm::normalize(lastDirection);
            const float speed = settings->playerSpeed.Evaluate(t);
            velocity = {along.x * speed, velocity.y, along.z * speed};
        }
    }
    else
    {
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    Turn(dt);
    for (const PostProcessor& processor : std::vector<PostProcessor>(velocityPostProcessors))
        velocity = processor.apply(velocity);
    body->SetVelocity(velocity);

    // The curve may be 0 at a deflection (it is at 0 before the first touch):
    // no meaningful ratio then, and an infinite one would read as a sprint.
    const float curveSpeed = settings->playerSpeed.Evaluate(lastMagnitude);
    moveSpeed = curveSpeed > cNoSpeed ? glm::length(body->Velocity()) / curveSpeed : 0.0f;
}

void JoystickPlayerController::Turn(float dt)
{
    // No direction yet (the stick was never moved in this state): no facing
    // to turn toward.
    if (glm::length(lastDirection) <= cCentredStick)
        return;
    const glm::quat current = GetTransform().Rotation();
    const float target = Engine::Math::Yaw(Engine::Math::LookRotation(lastDirection));
    const float limit = settings->playerRotationSpeed *
                        glm::mix(1.0f, settings->playerRotationSpeedTopVelocityMultiplier, lastMagnitude) *
                        dt;
    const float step =
        std::clamp(Engine::Math::DeltaAngle(Engine::Math::Yaw(current), target), -limit, limit);
    body->MoveRotation(current * Engine::Math::AngleAxis(step, Engine::Math::cUp));
}

} // namespace LibraryOrlix::Joystick
