#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/canvas/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace Engine
{

class RectTransform;

enum class EJoystickKind
{
    // The base stays where it was authored.
    Fixed,
    // The base jumps to where the finger lands inside the area.
    Floating,
    // As floating, and the base follows a finger that pulls past its edge.
    Dynamic,
};

template <>
struct EnumTraits<EJoystickKind>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Fixed", "Floating", "Dynamic"};
        return {names, 3};
    }
};

// The on-screen thumb stick. Put it on the touch area (an element with a
// graphic that takes touches, transparent if need be); `background` is the
// ring, `handle` the knob inside it (a child of the ring). The handle
// follows the finger up to the ring's radius times `handleRange`; the
// input is the offset over that radius, zero inside `deadZone`, at most 1
// long: Direction() is that vector (right +x, up +y), Magnitude() its length.
class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler
{
    VL_COMPONENT(Joystick)
public:
    EJoystickKind kind = EJoystickKind::Dynamic;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    // Dynamic: how far past the ring (in radii) the finger may pull before
    // the ring follows.
    float moveThreshold = 1.0f;
    // Floating and dynamic: hide the ring while no finger is down.
    bool hideWhenReleased = false;

    glm::vec2 Direction() const { return mInput; }
    float Horizontal() const { return mInput.x; }
    float Vertical() const { return mInput.y; }
    float Magnitude() const;
    bool IsHeld() const { return mHeld; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Start() override;
    // A stick hidden while held (a pause screen over the game) never hears
    // the finger lift: it lets go as it goes.
    void OnEnable() override;
    void OnDisable() override;

private:
    float CanvasScale() const;
    void Release();
    void HideRingIfReleased();

    glm::vec2 mInput{0.0f};
    bool mHeld = false;
};

} // namespace Engine
