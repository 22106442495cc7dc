#pragma once

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine
{

class Graphic;

// An on/off control: a tap flips isOn and raises onValueChanged; the
// `graphic` (a check mark) is shown only while on.
class Toggle final : public Selectable, public IPointerClickHandler
{
    VL_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();
    bool mIsOn = true;
};

} // namespace Engine
