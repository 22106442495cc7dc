/*
 * Plays a scale punch and a haptic when a button is tapped. Start connects the button's click
 * event to OnClick, which ends a running punch before starting the next. Both effects are
 * independent: a missing tween manager or feedback controller skips only its own part.
 */
#include "library/Miscellaneous/View/AbstractResponsiveButton.h"

#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/controls/Button.h"

namespace LibraryOrlix::Miscellaneous::View
{

void AbstractResponsiveButton::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
    injection.Optional(feedbackController);
}

void AbstractResponsiveButton::Start()
{
    // Without a button on the object nothing is subscribed, and OnClick runs only when called
    // directly.
    if (Engine::Button* button = Owner().GetComponent<Engine::Button>())
        mClick = button->onClick.Subscribe([this] { OnClick(); });
}

void AbstractResponsiveButton::OnClick()
{
    // Completing puts the scale back where the punch found it.
    mTween->Kill(true);
    // The new punch must start after the kill above, or it would take a half-punched scale as its
    // rest scale.
    if (tweens)
        *mTween = Engine::PunchLocalScale(*tweens, GetTransform(), glm::vec3(cPunch), cPunchDuration,
                                          cVibrato, cElasticity)
                      .SetUnscaled()
                      .SetLink(Engine::ObjectTarget(*this, &GetTransform()));
    if (Controller::IFeedbackController* feedback = feedbackController.Get())
        feedback->Feedback(*this, Engine::EHapticKind::LightImpact, FeedbackId());
}

} // namespace LibraryOrlix::Miscellaneous::View
