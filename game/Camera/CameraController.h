#pragma once

#include "library/Camera/AbstractCameraController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>

namespace DefaultNamespace
{

struct Settings;

// The game's camera rig: follows its target from a fixed offset at a fixed
// angle after every other update of the frame, each axis smoothed by a
// critically damped spring (the forward axis with a slower one, so running
// toward the camera's view does not jerk it).
class CameraController final : public LibraryOrlix::Camera::AbstractCameraController
{
    VL_COMPONENT(CameraController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    void Inject(Engine::Injection& injection) override;

    Engine::GameObject* Target() const { return target.Get(); }
    // Starts (or restarts) following: the springs start from rest, so the
    // camera eases in again. None stops the follow where the camera is.
    void SetTarget(Engine::GameObject* node);

    glm::vec3 GetTargetPosition(const glm::vec3& targetPosition) const;

    // The critically damped spring step: where `current` goes this frame
    // toward `goal` with smoothing time `smoothTime`, updating `velocity`.
    // It never overshoots the goal; a frame of no time changes nothing.
    static float Smooth(float current, float goal, float& velocity, float smoothTime, float dt);

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float velocityZ = 0.0f;

protected:
    void LateUpdate() override;

private:
    std::shared_ptr<Settings> settings;
    Engine::Ref<Engine::GameObject> target;
};

} // namespace DefaultNamespace
