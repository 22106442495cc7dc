// The interface properties that animation clips may drive by name (a HUD
// bar that pounds, a panel that fades): "CanvasGroup.alpha",
// "Graphic.color.r/g/b/a", "UiImage.fillAmount",
// "RectTransform.anchoredPosition.x/y", "RectTransform.sizeDelta.x/y".

#include "engine/animation/AnimatedProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace Engine
{
namespace
{

template <int Channel>
float ColorChannel(const Graphic& graphic)
{
    return graphic.Color()[Channel];
}

template <int Channel>
void SetColorChannel(Graphic& graphic, float value)
{
    glm::vec4 color = graphic.Color();
    color[Channel] = value;
    graphic.SetColor(color);
}

template <int Axis>
float AnchoredAxis(const RectTransform& rect)
{
    return rect.AnchoredPosition()[Axis];
}

template <int Axis>
void SetAnchoredAxis(RectTransform& rect, float value)
{
    glm::vec2 position = rect.AnchoredPosition();
    position[Axis] = value;
    rect.SetAnchoredPosition(position);
}

template <int Axis>
float SizeAxis(const RectTransform& rect)
{
    return rect.SizeDelta()[Axis];
}

template <int Axis>
void SetSizeAxis(RectTransform& rect, float value)
{
    glm::vec2 size = rect.SizeDelta();
    size[Axis] = value;
    rect.SetSizeDelta(size);
}

const bool gRegistered = []
{
    AnimatedProperties& properties = AnimatedProperties::Global();
    properties.RegisterFloat<CanvasGroup>(
        "CanvasGroup.alpha", [](const CanvasGroup& group) { return group.Alpha(); },
        [](CanvasGroup& group, float alpha) { group.SetAlpha(alpha); });
    properties.RegisterFloat<UiImage>(
        "UiImage.fillAmount", [](const UiImage& image) { return image.FillAmount(); },
        [](UiImage& image, float amount) { image.SetFillAmount(amount); });
    properties.RegisterFloat<Graphic>("Graphic.color.r", &ColorChannel<0>, &SetColorChannel<0>);
    properties.RegisterFloat<Graphic>("Graphic.color.g", &ColorChannel<1>, &SetColorChannel<1>);
    properties.RegisterFloat<Graphic>("Graphic.color.b", &ColorChannel<2>, &SetColorChannel<2>);
    properties.RegisterFloat<Graphic>("Graphic.color.a", &ColorChannel<3>, &SetColorChannel<3>);
    properties.RegisterFloat<RectTransform>("RectTransform.anchoredPosition.x", &AnchoredAxis<0>,
                                            &SetAnchoredAxis<0>);
    properties.RegisterFloat<RectTransform>("RectTransform.anchoredPosition.y", &AnchoredAxis<1>,
                                            &SetAnchoredAxis<1>);
    properties.RegisterFloat<RectTransform>("RectTransform.sizeDelta.x", &SizeAxis<0>, &SetSizeAxis<0>);
    properties.RegisterFloat<RectTransform>("RectTransform.sizeDelta.y", &SizeAxis<1>, &SetSizeAxis<1>);
    return true;
}();

} // namespace
} // namespace Engine
