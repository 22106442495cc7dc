/*
 * Keeps an on/off state and enables the mark graphic to match; a click goes through SetIsOn, which
 * raises the event only on a real change.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/canvas/Graphic.h"

namespace Engine
{

VL_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(FieldVisitor& visitor)
{
    Selectable::Reflect(visitor);
    Field(visitor, "isOn", mIsOn);
    Field(visitor, "graphic", graphic);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // A state set through Reflect bypasses the setters, so the mark is matched here.
    ShowGraphic();
}

void Toggle::SetIsOn(bool on)
{
    if (on == mIsOn)
        return;
    // The state and mark are updated first, so listeners see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(mIsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    mIsOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* mark = graphic.Get())
        mark->SetEnabled(mIsOn);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/)
{
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!mIsOn);
}

} // namespace Engine
