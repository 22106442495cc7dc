#include "engine/ui/controls/Joystick.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/PointerEventData.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(Joystick);

void Joystick::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "kind", kind);
    Field(visitor, "background", background);
    Field(visitor, "handle", handle);
    Field(visitor, "handleRange", handleRange);
    Field(visitor, "deadZone", deadZone);
    Field(visitor, "moveThreshold", moveThreshold);
    Field(visitor, "hideWhenReleased", hideWhenReleased);
}

void Joystick::Start()
{
    HideRingIfReleased();
}

void Joystick::OnEnable()
{
    HideRingIfReleased();
}

void Joystick::OnDisable()
{
    // Only the input and the knob: switching objects on or off while the
    // hierarchy is being switched off is left to OnEnable.
    Release();
}

void Joystick::HideRingIfReleased()
{
    RectTransform* ring = background.Get();
    if (!mHeld && hideWhenReleased && kind != EJoystickKind::Fixed && ring && &ring->Owner() != &Owner())
        ring->Owner().SetActive(false);
}

void Joystick::Release()
{
    mHeld = false;
    mInput = glm::vec2(0.0f);
    if (RectTransform* knob = handle.Get())
        knob->SetAnchoredPosition(glm::vec2(0.0f));
}

float Joystick::Magnitude() const
{
    return glm::length(mInput);
}

float Joystick::CanvasScale() const
{
    // Screen pixels per unit of the ring's own space.
    return background.IsValid() ? background->GetTransform().LossyScale().x : 1.0f;
}

void Joystick::OnPointerDown(PointerEventData& data)
{
    RectTransform* ring = background.Get();
    if (!ring)
        return;
    mHeld = true;
    if (kind != EJoystickKind::Fixed)
    {
        // Centre the ring under the finger: move its pivot there, then put
        // the ring's centre on it.
        glm::vec3 world;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*ring, data.position, nullptr, world))
        {
            const glm::vec2 centreOffset = ring->Rect().Center(); // pivot to centre, own space
            const glm::vec3 centreWorld = ring->GetTransform().TransformVector({centreOffset, 0.0f});
            ring->SetWorldPosition(world - centreWorld);
        }
        ring->Owner().SetActive(true);
    }
    OnDrag(data);
}

void Joystick::OnDrag(PointerEventData& data)
{
    RectTransform* ring = background.Get();
    if (!ring || !mHeld)
        return;
    const UiRect rect = ring->Rect();
    const float radius = rect.Width() * 0.5f;
    if (!(radius > 0.0f) || !std::isfinite(radius))
        return;
    const glm::vec2 centre = RectTransformUtility::WorldToScreenPoint(
        nullptr, ring->GetTransform().TransformPoint({rect.Center(), 0.0f}));
    const float radiusPixels = radius * CanvasScale();
    glm::vec2 input = (data.position - centre) / radiusPixels;
    const float magnitude = glm::length(input);
    // A ring scaled to nothing or a pointer of no number: no direction.
    if (!std::isfinite(magnitude))
        return;
    if (kind == EJoystickKind::Dynamic && magnitude > moveThreshold)
    {
        // Drag the ring along so the finger stays at its edge.
        const glm::vec2 pull = input / magnitude * (magnitude - moveThreshold) * radius;
        ring->SetAnchoredPosition(ring->AnchoredPosition() + pull);
    }
    if (magnitude <= deadZone)
        input = glm::vec2(0.0f);
    else if (magnitude > 1.0f)
        input /= magnitude;
    mInput = input;
    if (RectTransform* knob = handle.Get())
        knob->SetAnchoredPosition(mInput * radius * handleRange);
}

void Joystick::OnPointerUp(PointerEventData& /*data*/)
{
    Release();
    HideRingIfReleased();
}

} // namespace Engine
