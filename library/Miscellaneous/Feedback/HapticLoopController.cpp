/*
 * Adds up frame time while the component updates and sends one haptic request each time the
 * configured interval is reached.
 */
#include "library/Miscellaneous/Feedback/HapticLoopController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace LibraryOrlix::Miscellaneous::Feedback
{

VL_REGISTER_COMPONENT(HapticLoopController);

void HapticLoopController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "id", id);
    Engine::Field(visitor, "model", model);
}

void HapticLoopController::Inject(Engine::Injection& injection)
{
    injection.Get(feedbackController);
}

void HapticLoopController::Update()
{
    const Engine::Time& clock = GetWorld().GetTime();
    time += model.scaledTime ? clock.DeltaTime() : clock.UnscaledDeltaTime();
    // At most one pulse goes out per frame. The overshoot is dropped, not carried over: with an
    // interval of 0.3, reaching 0.32 restarts at 0, not 0.02.
    if (time >= model.interval)
    {
        time = 0.0f;
        Tick();
    }
}

void HapticLoopController::Tick()
{
    if (feedbackController.IsValid())
        feedbackController->Feedback(*this, model.hapticType, id);
}

} // namespace LibraryOrlix::Miscellaneous::Feedback
