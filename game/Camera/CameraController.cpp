/*
 * Moves the camera rig toward a point offset from its target. LateUpdate reads both positions,
 * runs each axis through Smooth on its own, and writes the result back to the rig. The three
 * velocity fields carry the springs' state between frames, which is why SetTarget clears them.
 * GetTargetPosition reads the settings, so Inject has to come before it.
 */
#include "game/Camera/CameraController.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CameraController);

void CameraController::Inject(Engine::Injection& injection)
{
    AbstractCameraController::Inject(injection);
    injection.Get(settings);
}

void CameraController::SetTarget(Engine::GameObject* node)
{
    target = node;
    velocityX = velocityY = velocityZ = 0.0f;
}

glm::vec3 CameraController::GetTargetPosition(const glm::vec3& targetPosition) const
{
    return targetPosition + settings->cameraOffset;
}

float CameraController::Smooth(float current, float goal, float& velocity, float smoothTime, float dt)
{
    // A paused game (time scale 0) has frames of no time: a literal step
    // would divide by zero and put the camera at NaN.
    if (!(dt > 0.0f))
        return current;
    // The floor keeps omega finite when the smoothing time is zero or negative.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = goal + (change + temp) * e;
    // Past the goal as seen from where it started: stop on the goal.
    if ((goal - current > 0.0f) == (result > goal))
    {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

void CameraController::LateUpdate()
{
    if (!target.IsValid() || !settings)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const glm::vec3 desired = GetTargetPosition(target->GetTransform().Position());
    Engine::Transform& rig = GetTransform();
    const glm::vec3 current = rig.Position();
    const glm::vec3 next{Smooth(current.x, desired.x, velocityX, settings->cameraSmoothTime, dt),
                         Smooth(current.y, desired.y, velocityY, settings->cameraSmoothTime, dt),
                         Smooth(current.z, desired.z, velocityZ, settings->cameraSmoothTimeForward, dt)};
    rig.SetPosition(next);
    // The angle is set outright, without smoothing.
    rig.SetEulerAngles(settings->cameraAngle);
}

} // namespace DefaultNamespace
