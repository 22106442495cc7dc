/*
 * Carries a toggle from request to resolved promise. Toggle prepares the animator on first use,
 * cancels the running animation, makes a new promise and calls the subclass's Show or Hide, each
 * of which has to lead to Finish. Finish resolves whatever promise is current, so the old
 * animation must be cancelled before the new promise replaces it, or its completion could end the
 * new toggle.
 */
#include "library/Screens/Animators/AbstractScreenElementAnimator.h"

#include "library/Screens/Animators/AbstractIdleAnimation.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

#include <exception>

namespace LibraryOrlix::Screens
{

void AbstractScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "idleAnimationType", idleAnimationType);
    Engine::Field(visitor, "idleAnimation", idleAnimation);
}

void AbstractScreenElementAnimator::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
}

Controller::ScreenElementController* AbstractScreenElementAnimator::ScreenElementController()
{
    if (!screenElementController.IsValid())
        screenElementController = Owner().GetComponent<Controller::ScreenElementController>();
    return screenElementController.Get();
}

bool AbstractScreenElementAnimator::ScaledTime()
{
    const Controller::ScreenElementController* element = ScreenElementController();
    // An element without a controller runs on scaled time.
    return element == nullptr || element->ScaledTime();
}

float AbstractScreenElementAnimator::RealAnimationDuration()
{
    const Controller::ScreenElementController* element = ScreenElementController();
    const float duration = element ? element->AnimationDuration() : 0.0f;
    // A duration of 0.5 at speed 2 gives 0.25. A speed of zero or less leaves the duration as it
    // is, which also avoids dividing by zero.
    return playbackSpeed > 0.0f ? duration / playbackSpeed : duration;
}

void AbstractScreenElementAnimator::OnInitialize()
{
    rect = Owner().GetComponent<Engine::RectTransform>();
    // Makes the idle animation record its rest state now; its first toggle could otherwise follow
    // a hide that left the scale at 0.
    if (idleAnimation.IsValid())
        idleAnimation->Toggle(false);
}

void AbstractScreenElementAnimator::Initialize()
{
    if (initialized)
        return;
    OnInitialize();
    // Set last, so an OnInitialize that throws is tried again at the next toggle.
    initialized = true;
}

void AbstractScreenElementAnimator::Finish()
{
    if (promise.IsPending())
        promise.Resolve();
}

Engine::Promise<> AbstractScreenElementAnimator::Toggle(bool toggle, bool instantly, float speed)
{
    try
    {
        Initialize();
        Cancel();
        playbackSpeed = speed;
        promise = Engine::Promise<>();
        // An instant Show or Hide resolves the promise before returning, and a nested toggle would
        // replace the member, so this toggle keeps its own handle.
        const Engine::Promise<> current = promise;
        if (toggle)
            Show(instantly);
        else
            Hide(instantly);
        const Engine::Ref<AbstractIdleAnimation> idle = idleAnimation;
        // Waits for the animation's end, so an idle animation keeps playing during a hide.
        return current.Then(
            [idle, toggle]
            {
                if (idle.IsValid())
                    idle->Toggle(toggle);
            });
    }
    catch (const std::exception& error)
    {
        return Engine::Rejected<>(error.what());
    }
}

} // namespace LibraryOrlix::Screens
