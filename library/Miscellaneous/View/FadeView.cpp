/*
 * Fades the image on its own object by tweening alpha, and switches the object off at the end of a
 * fade-out. The requested state is stored before the image is looked up, so it changes even when
 * there is no image to fade.
 */
#include "library/Miscellaneous/View/FadeView.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace LibraryOrlix::Miscellaneous::View
{

VL_REGISTER_COMPONENT(FadeView);

void FadeView::Inject(Engine::Injection& injection)
{
    injection.Get(mTweens);
}

Engine::UiImage* FadeView::Image()
{
    if (!mImageSearched)
    {
        // Searched once, and before Fade first writes the alpha; a later read could take a
        // half-faded value for the authored one.
        mImageSearched = true;
        image = Owner().GetComponent<Engine::UiImage>();
        if (image.IsValid())
            fadeAlpha = image->Color().a;
    }
    return image.Get();
}

void FadeView::Fade(bool fadeIn, float duration)
{
    if (fadeIn == fade)
        return;
    fade = fadeIn;
    Engine::UiImage* target = Image();
    if (!target)
        return;
    mTween.Kill();
    if (mTweens)
        mTweens->KillTweensOf(static_cast<const Engine::Object*>(target));
    Owner().SetActive(true);
    // The start is set outright: with an authored alpha of 0.6, in runs 0 to 0.6 and out 0.6 to 0.
    target->SetAlpha(fadeIn ? 0.0f : fadeAlpha);
    if (!mTweens)
    {
        target->SetAlpha(fadeIn ? fadeAlpha : 0.0f);
        if (!fadeIn)
            Owner().SetActive(false);
        return;
    }
    mTween = Engine::TweenAlpha(*mTweens, *target, fadeIn ? fadeAlpha : 0.0f, duration);
    if (!fadeIn)
    {
        // The callback holds a checked reference, as the object may be gone when the fade ends.
        Engine::Ref<Engine::GameObject> owner = &Owner();
        mTween.OnComplete(
            [owner]
            {
                if (owner.IsValid())
                    owner->SetActive(false);
            });
    }
}

} // namespace LibraryOrlix::Miscellaneous::View
