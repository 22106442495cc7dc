// The interface properties that animation clips may drive by name (a HUD
// bar that pounds, a panel that fades): "CanvasGroup.alpha",
// "Graphic.color.r/g/b/a", "UiImage.fillAmount",
// "RectTransform.anchoredPosition.x/y", "RectTransform.sizeDelta.x/y".

#include "engine/animation/AnimatedProperties.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

#include <string>
#include <utility>

namespace Engine
{
namespace
{

// One float of a vector-valued property: component I of what Get returns,
// written back through Set.
template <class T, auto Get, auto Set, int I>
float Part(const T& target)
{
    return (target.*Get)()[I];
}

// Reads the whole vector, changes one component and writes everything back, so the others keep
// their current values. With I = 3 and value 0.5, the colour (1, 1, 1, 1) becomes (1, 1, 1, 0.5).
template <class T, auto Get, auto Set, int I>
void SetPart(T& target, float value)
{
    // Plain auto makes a copy, so the target changes only through Set.
    auto vector = (target.*Get)();
    vector[I] = value;
    (target.*Set)(vector);
}

// The fold over the comma registers one property per index, in order. The suffix array needs an
// entry for each index in the sequence.
template <class T, auto Get, auto Set, int... I>
void RegisterParts(const std::string& prefix, const char* const* suffixes, std::integer_sequence<int, I...>)
{
    (AnimatedProperties::Global().RegisterFloat<T>(prefix + suffixes[I], &Part<T, Get, Set, I>,
                                                   &SetPart<T, Get, Set, I>),
     ...);
}

// Initialising this constant runs the registrations during static initialisation; no other code
// calls them.
const bool cUiAnimatedPropertiesRegistered = []
{
    AnimatedProperties& properties = AnimatedProperties::Global();
    properties.RegisterFloat<CanvasGroup>(
        "CanvasGroup.alpha", [](const CanvasGroup& group) { return group.Alpha(); },
        [](CanvasGroup& group, float alpha) { group.SetAlpha(alpha); });
    properties.RegisterFloat<UiImage>(
        "UiImage.fillAmount", [](const UiImage& image) { return image.FillAmount(); },
        [](UiImage& image, float amount) { image.SetFillAmount(amount); });
    static const char* const cChannels[] = {"r", "g", "b", "a"};
    static const char* const cAxes[] = {"x", "y"};
    // Indices 0 to 3 pair with the suffixes, giving "Graphic.color.r" for component 0 up to
    // "Graphic.color.a" for component 3.
    RegisterParts<Graphic, &Graphic::Color, &Graphic::SetColor>("Graphic.color.", cChannels,
                                                                std::make_integer_sequence<int, 4>());
    RegisterParts<RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>(
        "RectTransform.anchoredPosition.", cAxes, std::make_integer_sequence<int, 2>());
    RegisterParts<RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta>(
        "RectTransform.sizeDelta.", cAxes, std::make_integer_sequence<int, 2>());
    // The value only gives the constant something to hold; the work is in the calls above.
    return true;
}();

} // namespace
} // namespace Engine
