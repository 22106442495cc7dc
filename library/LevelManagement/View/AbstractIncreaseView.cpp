/*
 * Runs the scale animation that swaps a label's old text for its new one, as one tween sequence
 * whose end is handed back as a promise. Inject supplies the tween manager that Play needs and a
 * feedback service it can do without. Subclasses provide the new text through GetUpdatedText,
 * which is read in mid-sequence, not when Play is called.
 */
#include "library/LevelManagement/View/AbstractIncreaseView.h"

#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/ExtensionMethods/Tweens.h"

#include "engine/container/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/text/Text.h"

namespace LibraryOrlix::LevelManagement::View
{

void AbstractIncreaseView::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenElementController::Reflect(visitor);
    Engine::Field(visitor, "levelText", levelText);
}

void AbstractIncreaseView::Inject(Engine::Injection& injection)
{
    ScreenElementController::Inject(injection);
    injection.Get(tweens);
    injection.Optional(feedbackController);
}

Engine::Promise<> AbstractIncreaseView::Play()
{
    Engine::Transform& transform = GetTransform();
    // The resting scale is read before this sequence changes it; the pop and the final settle are
    // both measured from it.
    const glm::vec3 scale = transform.LocalScale();
    Engine::Ref<AbstractIncreaseView> self(this);
    Engine::Sequence sequence = tweens->CreateSequence();
    std::shared_ptr<Engine::TweenManager> manager = tweens;
    Engine::Transform* t = &transform;
    sequence.AppendInterval(0.1f)
        .Append(
            Engine::TweenLocalScale(*tweens, transform, glm::vec3(0.0f), 0.5f).SetEase(Engine::EEase::Linear))
        .AppendCallback(
            [self]
            {
                // At 0.6 s (0.1 + 0.5) the element is at zero scale, so the text changes unseen.
                if (self && self->levelText)
                    self->levelText->SetText(self->GetUpdatedText());
            })
        .AppendInterval(0.2f)
        .AppendCallback(
            [manager, t, scale, self]
            {
                // This tween starts at 0.8 s and runs beside the sequence for 0.4 s. The next two
                // intervals (0.3 + 0.1) cover it, so the shrink back starts at 1.2 s, as it ends;
                // change these durations together.
                if (self)
                    Engine::TweenLocalScale(*manager, *t, scale * 2.0f, 0.4f)
                        .SetEase(Engine::EEase::OutBounce)
                        .SetLink(Engine::ObjectTarget(*self, t));
            })
        .AppendInterval(0.3f)
        .AppendCallback(
            [self]
            {
                if (self && self->feedbackController)
                    self->feedbackController->Feedback(*self, Engine::EHapticKind::HeavyImpact, -1);
            })
        .AppendInterval(0.1f)
        .Append(Engine::TweenLocalScale(*tweens, transform, scale, 0.5f))
        .AppendCallback(
            [self, t, scale]
            {
                if (self)
                    t->SetLocalScale(scale);
            })
        .SetLink(Engine::ObjectTarget(*this, &transform));
    return Miscellaneous::ExtensionMethods::Tweens::GetPromise(sequence);
}

} // namespace LibraryOrlix::LevelManagement::View
