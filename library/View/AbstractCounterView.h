#pragma once

#include "library/Miscellaneous/Feedback/IFeedbackObject.h"
#include "library/View/ICounterView.h"

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Text;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace LibraryOrlix::View
{

// A number that counts up to its target instead of jumping: a step of 10
// every 0.1 s while more than 20 away, then steps of 1 every 0.05 s, the
// last one taking 0.1 s. Each step bounces the number, asks for a light
// haptic and waits for its animations before the next one, on real time so
// it counts through slow motion too. It never counts down: a lower number is
// only reached by SetAmount.
class AbstractCounterView : public Engine::Component,
                            public ICounterView,
                            public Miscellaneous::Feedback::IFeedbackObject
{
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    // Seconds of one step: the big and final steps, and the small ones.
    static constexpr float cStepDuration = 0.1f;
    static constexpr float cShortStepDuration = 0.05f;
    // The number's scale at the start of a step's bounce.
    static constexpr float cBounceScale = 1.5f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    virtual int FeedbackId() const { return -1; }
    // Shows `value` at once (both numbers); a running step still finishes
    // its bounce.
    void SetAmount(int value) override;
    // The animations of one step of `animationDuration` seconds; the next
    // step waits for all of them.
    virtual std::vector<Engine::Promise<>> OnIncrease(float animationDuration);

    int ShowAmount() const { return showAmount; }
    bool IsAnimating() const { return isAnimating; }
    int TargetAmount() const { return targetAmount; }
    void SetTargetAmount(int value) { targetAmount = value; }

    Engine::Ref<Engine::Text> text;

protected:
    void Awake() override;
    void Update() override;
    void UpdateText();

    // A promise that settles when `tween` ends, completed or killed, so a
    // step never waits for good on an animation that was stopped.
    template <class Self>
    static Engine::Promise<> Settled(Engine::BasicTween<Self> tween);

    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<Miscellaneous::Controller::IFeedbackController> feedbackController;
    int showAmount = 0;
    int targetAmount = 0;

private:
    void Tick();

    bool isAnimating = false;
    // The number's authored scale, which every bounce returns to (a bounce
    // cut short must not leave the next one a larger rest size).
    glm::vec3 textRestScale{1.0f};
    // Bumped by each step, so a step that settles late cannot end a newer one.
    unsigned tickSerial = 0;
};

template <class Self>
Engine::Promise<> AbstractCounterView::Settled(Engine::BasicTween<Self> tween)
{
    if (!tween.IsActive())
        return Engine::Resolved();
    Engine::Promise<> promise;
    tween.OnKill(
        [promise]() mutable
        {
            if (promise.IsPending())
                promise.Resolve();
        });
    return promise;
}

} // namespace LibraryOrlix::View
