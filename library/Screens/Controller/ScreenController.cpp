/*
 * Runs a screen's show and hide transitions as one promise chain over its registered elements.
 * Toggle checks the flags, calls the pre hook, hands over to Show or Hide, then frees the screen
 * before the post hook runs. Show and Hide walk a copy of the element list, so elements that
 * register or leave midway do not disturb a running transition. The animating flag guards against
 * overlap, while showing holds the wanted state from the moment the pre hook has returned.
 * Continuations reach the screen through a Ref and test it first, since it may be destroyed while
 * they wait.
 */
#include "library/Screens/Controller/ScreenController.h"

#include "library/Miscellaneous/ExtensionMethods/Promises.h"
#include "library/Miscellaneous/PromiseTools.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"

#include <algorithm>
#include <functional>

namespace LibraryOrlix::Screens::Controller
{

VL_REGISTER_COMPONENT(ScreenController);

namespace Promises = Miscellaneous::ExtensionMethods::Promises;

void ScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    // The flags showing and animating are left out as run-time state: Initialize derives the first
    // from the object itself.
    Engine::Field(visitor, "isActive", isActive);
    Engine::Field(visitor, "screenElementControllers", screenElementControllers);
    Engine::Field(visitor, "hideInReverseOrder", hideInReverseOrder);
}

void ScreenController::Inject(Engine::Injection&)
{
    Initialize();
}

void ScreenController::Initialize()
{
    showing = Owner().ActiveSelf();
}

bool ScreenController::IsInteractable() const
{
    // A screen without a group has had nothing switch its touches off, so it counts as
    // interactable.
    const auto* group = Owner().GetComponent<Engine::CanvasGroup>();
    return group == nullptr || group->blocksRaycasts;
}

void ScreenController::ToggleInteractable(bool toggle)
{
    auto* group = Owner().GetComponent<Engine::CanvasGroup>();
    if (group == nullptr)
    {
        // A screen on its way out takes no new components.
        if (Owner().IsDestroyPending())
            return;
        group = Owner().AddComponent<Engine::CanvasGroup>();
    }
    group->blocksRaycasts = toggle;
}

Engine::Promise<> ScreenController::Toggle(bool toggle, bool instantly, float playbackSpeed)
{
    // This test comes before the animating one. While a hidden screen is being shown, showing is
    // already true, so a second Toggle(true) resolves at once without waiting for the elements,
    // and only Toggle(false) reaches the rejection below.
    if (!isActive || toggle == showing)
        return Engine::Resolved();
    if (animating)
        return Engine::Rejected<>("Screen " + Owner().Name() + " is still animating.");

    // Marked first: a PreToggle handler that toggles this screen again is
    // refused as "still animating" instead of recursing into the same hook.
    animating = true;
    Engine::Promise<> pre;
    try
    {
        pre = OnPreToggle(toggle, instantly);
    }
    catch (...)
    {
        // No chain exists yet to clear the flag, so a throwing hook must do it here or later
        // toggles would be refused.
        animating = false;
        throw;
    }
    // A hook that destroyed the screen ends the transition: nothing is left
    // to show or hide.
    if (Owner().IsDestroyPending())
    {
        animating = false;
        return pre;
    }
    // Touches go off before the root is activated, so a screen being shown cannot be pressed
    // before its elements are in.
    ToggleInteractable(false);
    // Set when the transition starts, not when it ends: IsShowing reports the target state while
    // the elements still move.
    showing = toggle;
    Owner().SetActive(true);

    const Engine::Ref<ScreenController> self(this);
    // Copied now because the error handler may run after the screen is gone.
    const std::string name = Owner().Name();
    return pre
        .Then(
            [self, toggle, instantly, playbackSpeed]
            {
                if (!self.IsValid())
                    return Engine::Resolved();
                return toggle ? self->Show(instantly, playbackSpeed) : self->Hide(instantly, playbackSpeed);
            })
        .Then(
            [self]
            {
                if (!self.IsValid())
                    return;
                // Cleared before OnPostToggle, so a PostToggle handler can start the next toggle
                // without being refused.
                self->animating = false;
                self->ToggleInteractable(true);
            })
        .Then([self, toggle, instantly]
              { return self.IsValid() ? self->OnPostToggle(toggle, instantly) : Engine::Resolved(); })
        .Catch(
            [self, name](const Engine::PromiseError& error)
            {
                Engine::Log::Error("{0} {1}", name, error);
                // Left animating, every later toggle of this screen would be
                // refused and its buttons dead; the flows depend on it.
                if (self.IsValid())
                {
                    self->animating = false;
                    self->ToggleInteractable(true);
                }
            });
}

// Overrides can return a promise of their own, and the elements wait for it. An override that does
// not call this base version also silences the PreToggle event.
Engine::Promise<> ScreenController::OnPreToggle(bool toggle, bool instantly)
{
    PreToggle.Invoke(toggle, instantly);
    return Engine::Resolved();
}

Engine::Promise<> ScreenController::OnPostToggle(bool toggle, bool instantly)
{
    PostToggle.Invoke(toggle, instantly);
    return Engine::Resolved();
}

void ScreenController::ToggleButton()
{
    // Flips the target state, so a press during a transition asks for the opposite one and ends in
    // the log as a rejection.
    ToggleButton(!showing, false);
}

void ScreenController::ToggleButton(bool toggle, bool instantly)
{
    const std::string name = Owner().Name();
    // Nobody receives the promise here, so a refused toggle is logged instead of being passed on.
    Toggle(toggle, instantly, 1.0f)
        .Catch([name](const Engine::PromiseError& error) { Engine::Log::Error("{0} {1}", name, error); });
}

Engine::Promise<> ScreenController::WaitForCompletion()
{
    const Engine::Ref<ScreenController> self(this);
    // A destroyed screen also satisfies the condition, otherwise the wait would have no way to
    // end.
    return DefaultNamespace::PromiseTools::WaitUntil(*this,
                                                     [self] { return !self.IsValid() || !self->animating; });
}

void ScreenController::Register(ScreenElementController& element, bool doRegister)
{
    // The search makes both directions repeatable: registering twice keeps one entry, and leaving
    // without being registered does nothing. List order is show order, so a late registration
    // animates last.
    const Engine::Ref<ScreenElementController> ref(element);
    auto found = std::find(screenElementControllers.begin(), screenElementControllers.end(), ref);
    if (doRegister && found == screenElementControllers.end())
        screenElementControllers.push_back(ref);
    else if (!doRegister && found != screenElementControllers.end())
        screenElementControllers.erase(found);
}

void ScreenController::Reset()
{
    screenElementControllers.clear();
    std::function<void(Engine::GameObject&)> walk = [&](Engine::GameObject& object)
    {
        // An inactive object is skipped with its whole subtree, and this includes the screen's own
        // root.
        if (!object.ActiveSelf())
            return;
        for (ScreenElementController* element : object.GetComponents<ScreenElementController>())
        {
            // Climbs from the element's own object to the first screen found. Elements under a
            // nested screen therefore belong to that one and are left out here, although the walk
            // passes through them.
            Engine::GameObject* node = &object;
            ScreenController* nearest = nullptr;
            while (node != nullptr && nearest == nullptr)
            {
                nearest = node->GetComponent<ScreenController>();
                Engine::Transform* parent = node->GetTransform().Parent();
                node = parent ? &parent->Owner() : nullptr;
            }
            if (nearest == this)
                Register(*element, true);
        }
        for (Engine::Transform* child : object.GetTransform().Children())
            walk(child->Owner());
    };
    walk(Owner());
}

Engine::Promise<> ScreenController::Show(bool instantly, float playbackSpeed)
{
    const std::vector<Engine::Ref<ScreenElementController>> elements = screenElementControllers;
    // Puts the elements into their hidden state first, so those late in the order are not visible
    // while the earlier ones animate in. The promises are not waited on.
    for (const auto& element : elements)
        if (element.IsValid())
            element->Toggle(false, true, playbackSpeed);
    const Engine::Ref<ScreenController> self(this);
    Engine::Promise<> chain = Engine::Resolved();
    for (const auto& element : elements)
    {
        // Each link starts its element only after the previous one has settled. With elements A, B
        // and C, B's toggle is not called until A's promise resolves.
        chain = chain.Then(
            [self, element, instantly, playbackSpeed]
            {
                if (!self.IsValid() || !element.IsValid())
                    return Engine::Resolved();
                // Lets the player act as soon as this element starts, without waiting for the rest
                // of the show.
                if (element->EnableInteractions())
                    self->ToggleInteractable(true);
                return element->Toggle(true, instantly, playbackSpeed);
            });
    }
    return chain;
}

Engine::Promise<> ScreenController::Hide(bool instantly, float playbackSpeed)
{
    std::vector<Engine::Ref<ScreenElementController>> elements = screenElementControllers;
    // Only the local copy is reversed, so the next show keeps its order: A, B, C come in and C, B,
    // A go out.
    if (hideInReverseOrder)
        std::reverse(elements.begin(), elements.end());
    Engine::Promise<> chain = Engine::Resolved();
    for (const auto& element : elements)
    {
        chain = chain.Then(
            [element, instantly, playbackSpeed] {
                return element.IsValid() ? element->Toggle(false, instantly, playbackSpeed)
                                         : Engine::Resolved();
            });
    }
    // Elements that only block for part of their animation may still run.
    chain = Promises::WaitUntil(chain, *this,
                                [elements]
                                {
                                    return std::none_of(elements.begin(), elements.end(),
                                                        [](const auto& e)
                                                        { return e.IsValid() && e->IsAnimating(); });
                                });
    const Engine::Ref<ScreenController> self(this);
    return chain.Then(
        [self]
        {
            if (self.IsValid())
                self->Owner().SetActive(false);
        });
}

} // namespace LibraryOrlix::Screens::Controller
