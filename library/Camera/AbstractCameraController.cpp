/*
 * Starts shake tweens on the camera node. The three Shake forms form a chain: a named preset is
 * looked up in the injected settings, its ShakeModel is unpacked, and the form taking single
 * figures builds the tween.
 */
#include "library/Camera/AbstractCameraController.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace LibraryOrlix::Camera
{

void AbstractCameraController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "camera", camera);
}

void AbstractCameraController::Inject(Engine::Injection& injection)
{
    injection.Get(cameraSettings);
    injection.Get(tweens);
}

Engine::Tween AbstractCameraController::Shake(float duration, float strength, int vibrato, int randomness,
                                              bool fadeOut, bool scaledTime)
{
    if (!camera.IsValid() || !tweens)
        return {};
    // Figures from settings or game code: a NaN or infinite one would leave
    // the camera node at NaN, and a shake of no time has nothing to show.
    if (!std::isfinite(duration) || !std::isfinite(strength) || !(duration > 0.0f))
        return {};
    Engine::ShakeSettings shake;
    shake.duration = duration;
    // The same strength goes to all three axes: 0.2 becomes (0.2, 0.2, 0.2), depth included.
    shake.strength = glm::vec3(strength);
    shake.vibrato = vibrato;
    shake.randomness = static_cast<float>(randomness);
    shake.fadeOut = fadeOut;
    Engine::Tween tween = Engine::ShakeLocalPosition(*tweens, camera->GetTransform(), shake);
    tween.SetUnscaled(!scaledTime);
    return tween;
}

Engine::Tween AbstractCameraController::Shake(const ShakeModel& shakeModel, bool scaledTime)
{
    return Shake(shakeModel.Duration, shakeModel.Strength, shakeModel.Vibrato, shakeModel.Randomness,
                 shakeModel.FadeOut, scaledTime);
}

Engine::Tween AbstractCameraController::Shake(CameraShakes cameraShake, bool scaledTime)
{
    if (!camera.IsValid() || !tweens || !cameraSettings)
        return {};
    // This comes before the lookup, so a running tween is finished even when the preset turns out
    // to be missing. The other two forms do not do this.
    tweens->CompleteTweensOf(&camera->GetTransform());
    // `find` leaves the map untouched, where `operator[]` would add a default ShakeModel and play
    // a one-second shake of strength 1.
    const auto preset = cameraSettings->shakes.find(cameraShake);
    if (preset == cameraSettings->shakes.end())
        return {};
    // This overload is virtual, so a subclass that overrides it also changes the presets.
    return Shake(preset->second, scaledTime);
}

} // namespace LibraryOrlix::Camera
