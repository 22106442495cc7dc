/*
 * Moves the drawn stick in LateUpdate, from the controller's start point, direction and magnitude
 * and the input's touch state. Each reference is checked on its own, so a missing part leaves the
 * others working.
 */
#include "library/FloatingJoystick/View/FloatingJoystickView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"

#include <glm/common.hpp>

namespace LibraryOrlix::FloatingJoystick::View
{

VL_REGISTER_COMPONENT(FloatingJoystickView);

void FloatingJoystickView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "stickMax", stickMax);
    Engine::Field(visitor, "stick", stick);
    Engine::Field(visitor, "container", container);
}

void FloatingJoystickView::Inject(Engine::Injection& injection)
{
    injection.Get(floatingJoystickController);
    injection.Get(inputController);
}

void FloatingJoystickView::Start()
{
    // Looked up once. Without a canvas this object stays where it is, while the knob still moves.
    canvas = Owner().GetComponentInParent<Engine::Canvas>();
}

void FloatingJoystickView::LateUpdate()
{
    if (!floatingJoystickController.IsValid() || !inputController.IsValid())
        return;
    const bool touching = inputController->IsTouching();
    if (container.IsValid())
        container->Owner().SetActive(touching);
    auto* self = Owner().GetComponent<Engine::RectTransform>();
    if (self != nullptr && canvas.IsValid())
    {
        const glm::vec2 screen = glm::vec2(canvas->ScreenSize());
        // Also keeps the division defined. The start point becomes a fraction of the screen, then
        // canvas units: x = 270 on a 1080 wide screen with a 540 wide canvas gives 135.
        if (screen.x > 0.0f && screen.y > 0.0f)
            self->SetAnchoredPosition(floatingJoystickController->StartPosition() / screen * canvas->Size());
    }
    if (stick.IsValid())
        stick->SetAnchoredPosition(floatingJoystickController->Direction() *
                                   glm::mix(0.0f, stickMax, floatingJoystickController->Magnitude()));
}

} // namespace LibraryOrlix::FloatingJoystick::View
