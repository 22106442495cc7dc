#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Engine
{
class Container;
}

namespace LibraryOrlix::Screens
{
class AbstractScreenElementAnimator;
}

namespace LibraryOrlix::Screens::Controller
{

// One animated part of a screen. Its toggle runs the animator on the same
// object; the promise it returns — what the screen waits on before the next
// element — follows the whole animation (blocksCompletely), or only
// `blockDuration` of it, plus an optional pause after.
class ScreenElementController : public Engine::Component
{
    VL_COMPONENT(ScreenElementController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Promise<> Toggle(bool toggle, bool instantly, float playbackSpeed);
    virtual Engine::Promise<> OnPreToggle(bool toggle, bool instantly);
    virtual Engine::Promise<> OnPostToggle(bool toggle, bool instantly);
    // Registers with (or leaves) the nearest screen above, inactive ones included.
    void ToggleRegistration(bool doRegister);

    float AnimationDuration() const { return animationDuration; }
    bool ScaledTime() const { return scaledTime; }
    bool EnableInteractions() const { return enableInteractions; }
    bool IsAnimating() const { return isAnimating; }
    void SetIsAnimating(bool value) { isAnimating = value; }
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }

    float animationDuration = 0.3f;
    // The animator's component type, made on the object when it has none.
    std::string animatorType = "ScaleScreenElementAnimator";
    bool blocksCompletely = true;
    float blockDuration = 0.3f;
    bool scaledTime = true;
    bool hasDelay = false;
    float delayShow = 0.0f;
    float delayHide = 0.0f;
    bool enableInteractions = false;

    AbstractScreenElementAnimator* ScreenElementAnimator();

protected:
    void OnDestroy() override;

private:
    bool isAnimating = false;
    // What each running toggle handed its caller. The chain behind it waits
    // on this element's frames, so an element destroyed mid-toggle settles
    // them here, or its screen would wait for it forever.
    std::vector<Engine::Promise<>> pendingToggles;
    bool isActive = true;
    // Injects an animator made at run time from `animatorType`.
    Engine::Container* container = nullptr;
};

} // namespace LibraryOrlix::Screens::Controller
