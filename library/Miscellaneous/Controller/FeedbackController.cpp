/*
 * Turns feedback requests into haptic pulses and camera shakes. A request must pass ShouldApply
 * before it has an effect; the pulse then goes through Pulse and the shake to the camera found by
 * CameraController. Haptics and the camera may be absent, and then just that effect is dropped.
 */
#include "library/Miscellaneous/Controller/FeedbackController.h"

#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/haptics/Haptics.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

VL_REGISTER_COMPONENT(FeedbackController);

void FeedbackController::Inject(Engine::Injection& injection)
{
    // Kept so that CameraController can resolve the camera later; until Inject runs it is null and
    // no shake happens.
    diContainer = &injection.GetContainer();
    injection.Optional(feedbackFilter);
    injection.Optional(haptics);
}

bool FeedbackController::ShouldApply(Engine::Object& invoker, int id)
{
    if (dynamic_cast<Feedback::IFeedbackObject*>(&invoker) == nullptr)
        return false;
    // With no filter bound, a marked invoker passes whatever its id.
    return feedbackFilter ? feedbackFilter->ShouldApply(invoker, id) : true;
}

Camera::AbstractCameraController* FeedbackController::CameraController() const
{
    using Ref = Engine::Ref<Camera::AbstractCameraController>;
    // Asked before resolving, so that having no camera gives null and not a failed resolve.
    if (diContainer == nullptr || !diContainer->CanResolve<Ref>())
        return nullptr;
    return diContainer->Resolve<Ref>().Get();
}

void FeedbackController::Pulse(Engine::EHapticKind hapticType)
{
    if (isHapticEnabled && haptics)
        haptics->Pulse(hapticType);
}

void FeedbackController::Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType, int id)
{
    // Testing the switch first spares the filter call; Pulse tests it again because the combined
    // overloads call it unchecked.
    if (isHapticEnabled && ShouldApply(invoker, id))
        Pulse(hapticType);
}

void FeedbackController::Feedback(Engine::Object& invoker, CameraShakes cameraShake, bool scaledTime, int id)
{
    if (!ShouldApply(invoker, id))
        return;
    if (Camera::AbstractCameraController* camera = CameraController())
        camera->Shake(cameraShake, scaledTime);
}

void FeedbackController::Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType,
                                  CameraShakes cameraShake, bool scaledTime, int id)
{
    if (!ShouldApply(invoker, id))
        return;
    // Pulse may do nothing, and the shake below does not depend on it.
    Pulse(hapticType);
    if (Camera::AbstractCameraController* camera = CameraController())
        camera->Shake(cameraShake, scaledTime);
}

void FeedbackController::Feedback(Engine::Object& invoker, Engine::EHapticKind hapticType,
                                  const Camera::ShakeModel& shake, bool scaledTime, int id)
{
    if (!ShouldApply(invoker, id))
        return;
    Pulse(hapticType);
    if (Camera::AbstractCameraController* camera = CameraController())
        camera->Shake(shake, scaledTime);
}

} // namespace LibraryOrlix::Miscellaneous::Controller
