#pragma once

#include "library/Camera/AbstractCameraController.h"
#include "library/Camera/ShakeModel.h"
#include "library/Miscellaneous/Constants/CameraShakes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Controller/IFeedbackFilter.h"

#include "engine/haptics/EHapticKind.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class Container;
class Haptics;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::Controller
{

// The game's one feedback service: a haptic pulse, a camera shake, or both,
// for events the player should feel. Two gates: the invoker must carry the
// IFeedbackObject marker and pass the platform filter (by its FeedbackTypes
// id); then the player's vibration switch gates the pulse only — a shake
// still happens with vibration off.
class FeedbackController final : public Engine::Component, public IFeedbackController
{
    VL_COMPONENT(FeedbackController)

public:
    using CameraShakes = Constants::CameraShakes;

    void Inject(Engine::Injection& injection) override;

    bool IsHapticEnabled() const { return isHapticEnabled; }
    void SetIsHapticEnabled(bool enabled) { isHapticEnabled = enabled; }

    bool ShouldApply(Engine::Object& invoker, int id);

    void Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType, int id) override;
    void Feedback(Engine::Object& invoker, CameraShakes cameraShake, bool scaledTime, int id);
    void Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType, CameraShakes cameraShake,
                  bool scaledTime, int id);
    void Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType, const Camera::ShakeModel& shake,
                  bool scaledTime, int id);

    // Looked up at each use: the camera belongs to the main scene, which may
    // be built after this service. Null when there is none.
    Camera::AbstractCameraController* CameraController() const;

private:
    void Pulse(Engine::EHapticKind hapticType);

    bool isHapticEnabled = true;
    Engine::Container* diContainer = nullptr;
    std::shared_ptr<IFeedbackFilter> feedbackFilter;
    std::shared_ptr<Engine::Haptics> haptics;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
