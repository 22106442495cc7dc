/*
 * Counts a shown number up to its target in steps, one step at a time. Update starts a step only
 * when the previous one has ended, and a step ends when the animations returned by OnIncrease have
 * all settled. The feedback, the tween manager and the text are each optional, and counting
 * continues without them.
 */
#include "library/View/AbstractCounterView.h"

#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/container/Container.h"
#include "engine/haptics/EHapticKind.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <string>

namespace LibraryOrlix::View
{

void AbstractCounterView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "text", text);
}

void AbstractCounterView::Inject(Engine::Injection& injection)
{
    injection.Optional(tweens);
    injection.Optional(feedbackController);
}

void AbstractCounterView::Awake()
{
    // Read before any bounce has changed the scale; without a text the default of 1 stays.
    if (text)
        textRestScale = text->GetTransform().LocalScale();
}

void AbstractCounterView::SetAmount(int value)
{
    // Setting both numbers leaves no gap, so Tick has nothing to count.
    targetAmount = value;
    showAmount = value;
    UpdateText();
}

void AbstractCounterView::UpdateText()
{
    if (text)
        text->SetText(std::to_string(showAmount));
}

void AbstractCounterView::Update()
{
    Tick();
}

void AbstractCounterView::Tick()
{
    // A target below the shown number also stops here and leaves the display as it is.
    if (showAmount >= targetAmount || isAnimating)
        return;
    isAnimating = true;
    // In 64 bits: a target near the int range and a negative shown number
    // would overflow the gap.
    const long long gap = static_cast<long long>(targetAmount) - showAmount;
    float stepDuration = cStepDuration;
    // From 0 to 25 the number goes to 10 in one big step, then by ones to 24 in fourteen short
    // steps, and the last step to 25 takes 0.1 s. A step of 10 needs a gap of at least 21, so it
    // cannot overshoot.
    if (gap > 20)
        showAmount += 10;
    else
    {
        if (gap > 1)
            stepDuration = cShortStepDuration;
        showAmount += 1;
    }
    UpdateText();
    if (feedbackController)
        feedbackController->Feedback(*this, Engine::EHapticKind::LightImpact, -1);

    const unsigned serial = ++tickSerial;
    Engine::Ref<AbstractCounterView> self(this);
    // The step ends when every animation has settled, whichever way.
    auto pending = std::make_shared<int>(0);
    auto finish = [self, serial, pending]
    {
        if (--*pending > 0)
            return;
        if (AbstractCounterView* view = self.Get(); view && view->tickSerial == serial)
            view->isAnimating = false;
    };
    // The count gets one extra for this call itself, so animations that settle while the loop is
    // still attaching handlers cannot end the step early. With one animation it starts at 2.
    std::vector<Engine::Promise<>> animations = OnIncrease(stepDuration);
    *pending = static_cast<int>(animations.size()) + 1;
    for (Engine::Promise<>& animation : animations)
        animation.Then(finish).Catch([finish](const Engine::PromiseError&) { finish(); });
    // Gives back the extra count. With no animations this ends the step at once, and the next
    // Update can take another.
    finish();
}

std::vector<Engine::Promise<>> AbstractCounterView::OnIncrease(float animationDuration)
{
    std::vector<Engine::Promise<>> animations;
    if (!tweens || !text)
        return animations;
    Engine::Transform& number = text->GetTransform();
    // A bounce still running would write the same scale as the new one. Killing it also settles
    // its promise through OnKill.
    tweens->KillTweensOf(&number);
    // Applied at once, so the new number appears enlarged without waiting for the tween's first
    // update.
    number.SetLocalScale(textRestScale * cBounceScale);
    // Bound to the counter, not the label: a step's promise must settle
    // unless the counter itself is gone.
    Engine::Ref<Engine::Text> label = text;
    // Both ends come from the rest scale, not the current one: a label at scale 2 bounces from 3
    // back to 2 each time.
    const glm::vec3 from = textRestScale * cBounceScale;
    const glm::vec3 to = textRestScale;
    animations.push_back(Settled(tweens
                                     ->FromTo<glm::vec3>(
                                         [label](const glm::vec3& scale)
                                         {
                                             if (Engine::Text* t = label.Get())
                                                 t->GetTransform().SetLocalScale(scale);
                                         },
                                         from, to, animationDuration)
                                     .SetEase(Engine::EEase::OutBounce)
                                     .SetUnscaled()
                                     .SetLink(Engine::ObjectTarget(*this, &number))));
    return animations;
}

} // namespace LibraryOrlix::View
