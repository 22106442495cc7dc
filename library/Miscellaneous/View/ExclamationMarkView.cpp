/*
 * Shows or hides an object by tweening its scale between zero and the authored size. Update
 * compares the requested state with the applied one and calls ToggleExclamation only when they
 * differ, so several requests within one frame collapse into the last. Awake has to store the
 * authored scale first, because the show tweens are multiples of it.
 */
#include "library/Miscellaneous/View/ExclamationMarkView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace LibraryOrlix::Miscellaneous::View
{

VL_REGISTER_COMPONENT(ExclamationMarkView);

void ExclamationMarkView::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
}

// The scale is read before it is zeroed; in the other order the stored default would be zero and
// the mark could not grow again.
void ExclamationMarkView::Awake()
{
    *exclamationDefaultScale = GetTransform().LocalScale();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void ExclamationMarkView::Update()
{
    if (*show == *isShowing)
        return;
    ToggleExclamation(*show);
    *isShowing = *show;
}

void ExclamationMarkView::KillTweens()
{
    exclamationSequence->Kill();
    exclamationTween->Kill();
}

void ExclamationMarkView::ToggleExclamation(bool visible)
{
    // The sequence and the single tween both write the scale, so a running one must stop before
    // its successor starts.
    KillTweens();
    if (!tweens)
        return;
    Engine::Transform& transform = GetTransform();
    const glm::vec3 authored = *exclamationDefaultScale;
    if (!visible)
    {
        *exclamationTween = Engine::TweenLocalScale(*tweens, transform, glm::vec3(0.0f), cHideDuration)
                                .SetEase(Engine::EEase::InBack);
        return;
    }
    // Linked to this view, so the completion never reaches it once destroyed.
    Engine::Sequence sequence = tweens->CreateSequence();
    sequence.SetLink(Engine::ObjectTarget(*this));
    // For an authored scale of 1: up to 3 in 0.2 s, held for 0.15 s, back to 1 in 0.2 s; at 0.55 s
    // the completion starts the pulse between 1 and 1.5.
    sequence
        .Append(Engine::TweenLocalScale(*tweens, transform, authored * cPopScale, cPopDuration)
                    .SetEase(Engine::EEase::OutExpo))
        .AppendInterval(cPopHold)
        .Append(Engine::TweenLocalScale(*tweens, transform, authored, cSettleDuration)
                    .SetEase(Engine::EEase::OutBounce))
        .OnComplete(
            [this, authored]
            {
                if (!tweens)
                    return;
                *exclamationTween =
                    Engine::TweenLocalScale(*tweens, GetTransform(), authored * cPulseScale, cPulseDuration)
                        .SetLoops(-1, Engine::ELoop::Yoyo);
            });
    *exclamationSequence = sequence;
}

} // namespace LibraryOrlix::Miscellaneous::View
