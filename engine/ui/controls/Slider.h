#pragma once

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine
{

class RectTransform;

// A left-to-right value bar: the fill rect's right anchor follows the
// normalised value and the handle sits at its end. Dragging sets the value
// when interactable (a progress bar is a slider that is not).
class Slider final : public Selectable, public IDragHandler
{
    VL_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Event<float> onValueChanged;

    float Value() const { return mValue; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    float mValue = 0.0f;
};

} // namespace Engine
