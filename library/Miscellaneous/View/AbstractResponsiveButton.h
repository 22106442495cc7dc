#pragma once

#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class TweenManager;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace LibraryOrlix::Miscellaneous::View
{

// A button that answers a tap with a springy punch of its scale and a light
// haptic. A second tap while the first punch runs finishes that one at once,
// so the next always starts from the button's rest scale and a fast tapper
// never grows the button. The punch runs on real time: menus are tapped
// while the game is slowed or paused.
//
// Dependencies: Engine::TweenManager (required), IFeedbackController
// (optional). Needs an Engine::Button on its object.
class AbstractResponsiveButton : public Engine::Component, public Feedback::IFeedbackObject
{
public:
    static constexpr float cPunch = 0.3f;
    static constexpr float cPunchDuration = 0.4f;
    static constexpr int cVibrato = 10;
    static constexpr float cElasticity = 1.0f;

    void Inject(Engine::Injection& injection) override;

    // Which haptic pattern the feedback service plays (FeedbackTypes).
    virtual int FeedbackId() const = 0;
    void OnClick();
    bool IsPunching() const { return mTween->IsActive(); }

protected:
    void Start() override;

private:
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<Controller::IFeedbackController> feedbackController;
    Engine::RuntimeOnly<Engine::Tween> mTween;
    Engine::ScopedConnection mClick;
};

} // namespace LibraryOrlix::Miscellaneous::View
