/*
 * Animates one element of a screen in or out and tells the caller when it may go on. Toggle
 * activates the object, runs the pre hook and the animator, and separately builds the wait that
 * the caller sees, which can end before the animation does. The animator is looked up on the
 * object or made from its type name on first use. Promises handed out are kept in a list, so that
 * OnDestroy can settle those still pending.
 */
#include "library/Screens/Controller/ScreenElementController.h"

#include "library/Miscellaneous/ExtensionMethods/Promises.h"
#include "library/Miscellaneous/PromiseTools.h"
#include "library/Screens/Animators/AbstractScreenElementAnimator.h"
#include "library/Screens/Controller/ScreenController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace LibraryOrlix::Screens::Controller
{

VL_REGISTER_COMPONENT(ScreenElementController);

namespace Promises = Miscellaneous::ExtensionMethods::Promises;

void ScreenElementController::Reflect(Engine::FieldVisitor& visitor)
{
    // The running flag, the pending promises and the container are left out because they belong to
    // one run, not to the authored setup.
    Engine::Field(visitor, "isActive", isActive);
    Engine::Field(visitor, "animationDuration", animationDuration);
    Engine::Field(visitor, "animatorType", animatorType);
    Engine::Field(visitor, "blocksCompletely", blocksCompletely);
    Engine::Field(visitor, "blockDuration", blockDuration);
    Engine::Field(visitor, "scaledTime", scaledTime);
    Engine::Field(visitor, "hasDelay", hasDelay);
    Engine::Field(visitor, "delayShow", delayShow);
    Engine::Field(visitor, "delayHide", delayHide);
    Engine::Field(visitor, "enableInteractions", enableInteractions);
}

void ScreenElementController::Inject(Engine::Injection& injection)
{
    // Kept because the animator may be made long after injection, at the first toggle.
    container = &injection.GetContainer();
}

AbstractScreenElementAnimator* ScreenElementController::ScreenElementAnimator()
{
    // An animator already on the object wins over animatorType, which also means one made by an
    // earlier call is found again here.
    if (auto* animator = Owner().GetComponent<AbstractScreenElementAnimator>())
        return animator;
    const Engine::ComponentRegistry::Entry* entry = Engine::ComponentRegistry::Global().Find(animatorType);
    // An unregistered type name gives null, as does a type that is no animator. Toggle turns that
    // into a rejection naming the type.
    if (entry == nullptr)
        return nullptr;
    auto* made = dynamic_cast<AbstractScreenElementAnimator*>(
        Engine::ComponentRegistry::Global().AddTo(Owner(), *entry));
    // A component added at run time has missed the normal injection, so it is injected here before
    // its first use.
    if (made != nullptr && container != nullptr)
        container->InjectComponent(*made);
    return made;
}

// The animation starts only once the promise returned here resolves, so an override can delay it.
Engine::Promise<> ScreenElementController::OnPreToggle(bool, bool)
{
    return Engine::Resolved();
}

Engine::Promise<> ScreenElementController::OnPostToggle(bool, bool)
{
    return Engine::Resolved();
}

Engine::Promise<> ScreenElementController::Toggle(bool toggle, bool instantly, float playbackSpeed)
{
    Owner().SetActive(true);
    if (!isActive || !IsEnabled())
    {
        // A switched-off element ends up hidden even when asked to show, and resolves at once so
        // the screen moves on to the next one.
        Owner().SetActive(false);
        return Engine::Resolved();
    }
    // The speed scales waits as well as tweens: a NaN or infinite one would
    // make a wait that never ends, so it plays at normal speed.
    if (!std::isfinite(playbackSpeed))
        playbackSpeed = 1.0f;
    isAnimating = true;
    const Engine::Ref<ScreenElementController> self(this);
    const Engine::Promise<> animation =
        OnPreToggle(toggle, instantly)
            .Then(
                [self, toggle, instantly, playbackSpeed]
                {
                    if (!self.IsValid())
                        return Engine::Resolved();
                    AbstractScreenElementAnimator* animator = self->ScreenElementAnimator();
                    if (animator == nullptr)
                        return Engine::Rejected<>("no element animator of type \"" + self->animatorType +
                                                  "\"");
                    return animator->Toggle(toggle, instantly, playbackSpeed);
                })
            .Then(
                [self, toggle]
                {
                    if (!self.IsValid())
                        return;
                    self->isAnimating = false;
                    // A hidden element is deactivated only after its animation has ended, whatever
                    // the caller's wait was.
                    if (!toggle)
                        self->Owner().SetActive(false);
                });
    // A failed animation runs no more: left marked as running, a screen's
    // hide would wait on it for good.
    animation.Catch(
        [self](const Engine::PromiseError&)
        {
            if (self.IsValid())
                self->isAnimating = false;
        });

    // By default the caller waits for the full animation. An instant toggle keeps this and skips
    // both timers below.
    Engine::Promise<> waited = animation;
    if (!instantly)
    {
        // The timer replaces the animation as the thing waited on, so OnPostToggle may run while
        // the element still moves. The factor multiplies the time: 0.3 s with a playbackSpeed of 2
        // waits 0.6 s.
        if (!blocksCompletely)
            waited =
                DefaultNamespace::PromiseTools::Duration(*this, blockDuration * playbackSpeed, scaledTime);
        // The pause follows the wait chosen above and is not multiplied by playbackSpeed: a block
        // of 0.3 s and a delayShow of 0.2 s give 0.5 s at speed 1.
        if (hasDelay)
            waited = Promises::Duration(waited, *this, toggle ? delayShow : delayHide, scaledTime);
    }
    Engine::Promise<> done =
        waited.Then([self, toggle, instantly]
                    { return self.IsValid() ? self->OnPostToggle(toggle, instantly) : Engine::Resolved(); });
    const std::string name = Owner().Name();
    done.Catch(
        [name](const Engine::PromiseError& error)
        {
            Engine::Log::Error("Error in {}:", name);
            Engine::Log::Error("{}", error);
        });

    // Drops promises that have settled, so the list does not grow with each toggle.
    std::erase_if(pendingToggles, [](const Engine::Promise<>& p) { return !p.IsPending(); });
    // A separate promise is handed out because OnDestroy has to be able to resolve it by hand.
    // Both sides check IsPending, since either may come first.
    Engine::Promise<> settled;
    pendingToggles.push_back(settled);
    done.Then(
            [settled]() mutable
            {
                if (settled.IsPending())
                    settled.Resolve();
            })
        .Catch(
            [settled](const Engine::PromiseError& error) mutable
            {
                if (settled.IsPending())
                    settled.Reject(error);
            });
    return settled;
}

void ScreenElementController::ToggleRegistration(bool doRegister)
{
    Engine::GameObject* node = &Owner();
    while (node != nullptr)
    {
        // The search begins at the element's own object and stops at the first screen, so an outer
        // screen never receives the elements of a nested one.
        if (auto* screen = node->GetComponent<ScreenController>())
        {
            screen->Register(*this, doRegister);
            return;
        }
        Engine::Transform* parent = node->GetTransform().Parent();
        node = parent ? &parent->Owner() : nullptr;
    }
}

void ScreenElementController::OnDestroy()
{
    ToggleRegistration(false);
    isAnimating = false;
    std::vector<Engine::Promise<>> pending;
    // The list is emptied before anything is resolved, because a continuation may run code that
    // reaches pendingToggles while the loop is walking it.
    pending.swap(pendingToggles);
    for (Engine::Promise<>& toggle : pending)
        if (toggle.IsPending())
            toggle.Resolve();
}

} // namespace LibraryOrlix::Screens::Controller
