#pragma once

#include "engine/core/Event.h"
#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace LibraryOrlix::Screens::Controller
{

class ScreenElementController;

// One screen of the game (menu, HUD, move screen, win, retry...): the root
// of an interface subtree whose elements animate in one after the other and
// out in reverse. Every transition returns a promise the game flows chain on.
//
// The contract of Toggle: a screen that is inactive or already in the wanted
// state resolves at once; one that is still animating rejects ("Screen
// <name> is still animating.") and is left alone — the game flows rely on
// that as their re-entrancy guard. Otherwise: OnPreToggle, touches off, the
// root shown, the elements' show (or hide), touches on, OnPostToggle. A
// failed step is logged and the promise resolves, and the screen is left
// idle and interactive so later toggles still work.
class ScreenController : public Engine::Component
{
    VL_COMPONENT(ScreenController)

public:
    using ToggleDelegate = Engine::Event<bool, bool>;

    ToggleDelegate PreToggle;
    ToggleDelegate PostToggle;

    std::vector<Engine::Ref<ScreenElementController>> screenElementControllers;
    bool hideInReverseOrder = true;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool active) { isActive = active; }
    bool IsAnimating() const { return animating; }
    bool IsShowing() const { return showing; }
    bool IsInteractable() const;

    Engine::Promise<> Toggle(bool toggle, bool instantly = false, float playbackSpeed = 1.0f);
    virtual Engine::Promise<> OnPreToggle(bool toggle, bool instantly);
    virtual Engine::Promise<> OnPostToggle(bool toggle, bool instantly);

    // Whether the controls under the screen take touches (the group on the
    // screen's object, added on first need).
    void ToggleInteractable(bool toggle);
    void ToggleButton();
    void ToggleButton(bool toggle, bool instantly);

    // The authored state counts: an active root is a shown screen. Runs at
    // injection; screens made without a container call it themselves.
    void Initialize();
    // Resolves once no transition runs (frame-stepped, hosted by the screen).
    Engine::Promise<> WaitForCompletion();

    void Register(ScreenElementController& element, bool doRegister);
    // Rebuilds the element list from the hierarchy: every active element
    // below whose nearest screen is this one, depth first.
    void Reset();

private:
    Engine::Promise<> Show(bool instantly, float playbackSpeed);
    Engine::Promise<> Hide(bool instantly, float playbackSpeed);

    bool isActive = true;
    bool showing = false;
    bool animating = false;
};

} // namespace LibraryOrlix::Screens::Controller
