/*
 * Shows a progress value as a bar and as an optional percentage label. Initialize measures the
 * full extent once; UpdateProgress then turns progress into a target width or fill amount and
 * either sets it through SetBar or tweens towards it. Label and bar run on separate tweens, and
 * each update kills both before starting new ones. The returned promise follows the bar's tween,
 * not the label's.
 */
#include "library/Miscellaneous/View/ProgressView.h"

#include "library/Miscellaneous/ExtensionMethods/Tweens.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LibraryOrlix::Miscellaneous::View
{

VL_REGISTER_COMPONENT(ProgressView);

// Only the authored settings are copied. Tweens, promise, measured width and tween manager belong
// to the running original, so a copy starts with defaults and measures for itself.
ProgressView::ProgressView(const ProgressView& other)
    : Engine::Component(other), mode(other.mode), duration(other.duration), ease(other.ease),
      minimum(other.minimum), fill(other.fill), text(other.text)
{
}

ProgressView::~ProgressView() = default;

void ProgressView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "mode", mode);
    Engine::Field(visitor, "duration", duration);
    Engine::Field(visitor, "ease", ease);
    Engine::Field(visitor, "minimum", minimum);
    Engine::Field(visitor, "fill", fill);
    Engine::Field(visitor, "text", text);
}

void ProgressView::Inject(Engine::Injection& injection)
{
    injection.Get(mTweens);
}

void ProgressView::Awake()
{
    Initialize();
}

void ProgressView::Initialize()
{
    if (initalized)
        return;
    // Measured once, because later updates change the fill amount that Fill mode reads here as its
    // full value.
    initalized = true;
    if (!fill.IsValid())
        return;
    image = fill->Owner().GetComponent<Engine::UiImage>();
    if (mode == Modes::Fill)
        fullWidth = image.IsValid() ? image->FillAmount() : 0.0f;
    else if (Engine::RectTransform* parent = fill->ParentRectTransform())
        fullWidth = parent->Width();
}

std::string ProgressView::GetText(float f) const
{
    const float percent = f * 100.0f;
    // Tested after the multiplication, so a value that overflows there is caught as well; rounding
    // a non-finite number has no defined result.
    if (!std::isfinite(percent))
        return "0%";
    return std::to_string(static_cast<long long>(std::lround(percent))) + "%";
}

void ProgressView::SetBar(float value)
{
    if (!fill.IsValid())
        return;
    if (mode == Modes::Fill)
    {
        if (image.IsValid())
            image->SetFillAmount(value);
    }
    else
        fill->SetWidth(value);
}

Engine::Promise<> ProgressView::UpdateProgress(float progress, bool instantly, bool ignoreMinimum)
{
    // An update may come before Awake, and the full width has to be known before the bar is
    // changed.
    Initialize();
    tween.Kill();
    textTween.Kill();

    if (text.IsValid())
    {
        if (instantly || !mTweens)
        {
            text->SetText(GetText(progress));
            oldProgress = progress;
        }
        else
        {
            Engine::Ref<Engine::Text> label = text;
            textTween = mTweens
                            ->FromTo<float>(
                                [this, label](const float& value)
                                {
                                    if (label.IsValid())
                                        label->SetText(GetText(value));
                                    // Stored at every step, so that an update arriving midway
                                    // counts on from the number on display instead of jumping.
                                    oldProgress = value;
                                },
                                oldProgress, progress, duration)
                            .SetEase(ease)
                            .SetLink(Engine::ObjectTarget(*this));
        }
    }

    // The lowest float as bound turns the clamp below into a no-op.
    const float bound = ignoreMinimum ? std::numeric_limits<float>::lowest() : minimum;
    float target = 0.0f;
    if (mode == Modes::Fill)
        target = std::max(fullWidth * progress, bound);
    else
    {
        // A bar scaled to nothing along x has no width to give; dividing by
        // its scale would make the width infinite.
        const float scale = fill.IsValid() ? fill->GetTransform().LocalScale().x : 1.0f;
        // The width is set in the bar's own space, so its scale is divided out: full width 200,
        // progress 0.25 and scale 0.5 give 100, which appears as 50. The minimum is compared after
        // the division and thus counts in the same unscaled units.
        const float width = scale != 0.0f ? fullWidth * progress / scale : 0.0f;
        target = std::max(width, bound);
    }

    if (instantly || !mTweens || !fill.IsValid())
    {
        // No new promise is made here: the caller gets the one from the last animated update, or
        // the resolved one the field starts with.
        SetBar(target);
        return mArrived;
    }

    Engine::Ref<Engine::RectTransform> bar = fill;
    // The tween callbacks capture a checked reference to the bar, since it can be destroyed while
    // they still run.
    Engine::Ref<Engine::UiImage> barImage = image;
    if (mode == Modes::Fill && barImage.IsValid())
        tween = Engine::TweenFillAmount(*mTweens, *barImage, target, duration).SetEase(ease);
    else if (mode == Modes::Size)
        tween = mTweens
                    ->To<float>([bar] { return bar.IsValid() ? bar->Width() : 0.0f; },
                                [bar](const float& width)
                                {
                                    if (bar.IsValid())
                                        bar->SetWidth(width);
                                },
                                target, duration)
                    .SetEase(ease)
                    .SetLink(Engine::ObjectTarget(*bar));
    else
    {
        SetBar(target);
        return mArrived;
    }
    mArrived = LibraryOrlix::Miscellaneous::ExtensionMethods::Tweens::GetPromise(tween);
    return mArrived;
}

} // namespace LibraryOrlix::Miscellaneous::View

Engine::EnumNames Engine::EnumTraits<LibraryOrlix::Miscellaneous::View::ProgressView::Modes>::Names()
{
    // Order and count follow the values of Modes: Size is 0, Fill is 1.
    static const char* const cNames[] = {"Size", "Fill"};
    return {cNames, 2};
}
