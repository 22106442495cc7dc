/*
 * Turns on and off requests into paired OnStart and OnReset calls on the subclass, which does the
 * animating.
 */
#include "library/Screens/Animators/AbstractIdleAnimation.h"

#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace LibraryOrlix::Screens
{

void AbstractIdleAnimation::Reflect(Engine::FieldVisitor&) {}

void AbstractIdleAnimation::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
}

Controller::ScreenElementController* AbstractIdleAnimation::ScreenElementController() const
{
    return Owner().GetComponent<Controller::ScreenElementController>();
}

void AbstractIdleAnimation::Toggle(bool on)
{
    // Runs even when the first call is Toggle(false), so a subclass can record its rest state
    // before anything animates.
    if (!isInitialized)
    {
        OnInitialize();
        isInitialized = true;
    }
    const bool wanted = on && IsEnabled();
    // Repeated requests stop here, so OnReset runs only after an OnStart.
    if (wanted == isPlaying)
        return;
    isPlaying = wanted;
    if (wanted)
        OnStart();
    else
        OnReset();
}

} // namespace LibraryOrlix::Screens
