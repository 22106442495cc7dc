/*
 * Holds a value within a range and shows it by moving the anchors of the fill and handle. A press
 * or drag goes through SetFromPointer to SetValue, which clamps and redraws by way of
 * SetValueWithoutNotify and raises the event only if the stored value changed.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/core/Assert.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/PointerEventData.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(Slider);

void Slider::Reflect(FieldVisitor& visitor)
{
    Selectable::Reflect(visitor);
    Field(visitor, "fillRect", fillRect);
    Field(visitor, "handleRect", handleRect);
    Field(visitor, "minValue", minValue);
    Field(visitor, "maxValue", maxValue);
    Field(visitor, "value", mValue);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // A value set through Reflect bypasses the setters, so the anchors are brought in line here.
    UpdateVisuals();
}

float Slider::NormalizedValue() const
{
    // An empty or reversed range gives 0 rather than a division by zero.
    return maxValue > minValue ? (mValue - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float value)
{
    const float before = mValue;
    SetValueWithoutNotify(value);
    if (mValue != before)
        onValueChanged.Invoke(mValue);
}

void Slider::SetValueWithoutNotify(float value)
{
    // The clamp would let NaN through to the handle's anchors.
    if (!VL_VERIFY(!std::isnan(value), "Slider on '{}': value is not a number; kept {}", Owner().Name(),
                   mValue))
        return;
    // std::clamp needs its bounds in order, so they are sorted in case minValue exceeds maxValue.
    mValue = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
        fill->SetAnchors({0.0f, fill->AnchorMin().y}, {t, fill->AnchorMax().y});
    // Both horizontal anchors share one point, so the handle moves without stretching; the
    // vertical anchors are kept.
    if (RectTransform* handle = handleRect.Get())
        handle->SetAnchors({t, handle->AnchorMin().y}, {t, handle->AnchorMax().y});
}

void Slider::SetFromPointer(const PointerEventData& data)
{
    RectTransform* area = Owner().GetComponent<RectTransform>();
    if (!area || !IsInteractable())
        return;
    // Overlay canvases: world space is the screen.
    const glm::vec3 local =
        GetTransform().InverseTransformPoint({data.position, GetTransform().Position().z});
    const UiRect rect = area->Rect();
    if (rect.Width() <= 0.0f)
        return;
    // With a rect starting at -100 and 200 wide, a local x of 50 gives 0.75, which is 7.5 in a
    // range of 0 to 10. Pointers beyond the ends hold the end value.
    const float t = std::clamp((local.x - rect.XMin()) / rect.Width(), 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    // The base handler's early return does not stop this call; SetFromPointer checks
    // interactability itself.
    SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data)
{
    SetFromPointer(data);
}

} // namespace Engine
