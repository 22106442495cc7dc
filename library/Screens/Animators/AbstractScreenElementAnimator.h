#pragma once

#include "library/Screens/Animators/IdleAnimationTypes.h"

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class RectTransform;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::Screens::Controller
{
class ScreenElementController;
}

namespace LibraryOrlix::Screens
{

class AbstractIdleAnimation;

// How one screen element shows and hides itself. A toggle cancels what runs,
// starts the new animation and returns a promise that Finish resolves (at
// once for an instant toggle, else when the animation ends); the idle
// animation then follows the shown state. A cancelled toggle's promise is
// abandoned: only the screen framework waits on these, and its guards never
// wait on a cancelled one.
class AbstractScreenElementAnimator : public Engine::Component
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Promise<> Toggle(bool toggle, bool instantly, float playbackSpeed);
    void Initialize();
    void Finish();

    virtual bool OverridesAnimationDuration() const { return false; }
    // The element's duration at this toggle's speed.
    float RealAnimationDuration();

    IdleAnimationTypes idleAnimationType = IdleAnimationTypes::None;
    Engine::Ref<AbstractIdleAnimation> idleAnimation;

protected:
    virtual void OnConstructed() {}
    virtual void OnInitialize();
    virtual void Cancel() {}
    virtual void Show(bool instantly) = 0;
    virtual void Hide(bool instantly) = 0;

    Controller::ScreenElementController* ScreenElementController();
    bool ScaledTime();

    float playbackSpeed = 1.0f;
    Engine::Ref<Engine::RectTransform> rect;
    std::shared_ptr<Engine::TweenManager> tweens;

private:
    Engine::Promise<> promise;
    Engine::Ref<Controller::ScreenElementController> screenElementController;
    bool initialized = false;
};

} // namespace LibraryOrlix::Screens
