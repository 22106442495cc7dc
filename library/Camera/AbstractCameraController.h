#pragma once

#include "library/Camera/CameraSettings.h"

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace LibraryOrlix::Camera
{

// The camera rig. The follow behaviour moves the rig; shakes move the camera
// node inside it, so the two never fight.
class AbstractCameraController : public Engine::Component
{
public:
    using CameraShakes = Miscellaneous::Constants::CameraShakes;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The camera node (a child of the rig).
    Engine::Camera* GetCamera() const { return camera.Get(); }

    // A positional shake of the camera node's local position, on game time
    // when `scaledTime`, else on real time. Returns the running shake (an
    // empty handle when there is no camera to shake).
    virtual Engine::Tween Shake(float duration, float strength, int vibrato, int randomness, bool fadeOut,
                                bool scaledTime);
    virtual Engine::Tween Shake(const ShakeModel& shakeModel, bool scaledTime);
    // Finishes any tween on the camera node first (its end pose restored), so
    // shakes never stack; a preset the settings lack shakes nothing.
    Engine::Tween Shake(CameraShakes cameraShake, bool scaledTime);

    Engine::Ref<Engine::Camera> camera;

protected:
    std::shared_ptr<CameraSettings> cameraSettings;
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace LibraryOrlix::Camera
