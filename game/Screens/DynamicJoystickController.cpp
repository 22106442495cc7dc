/*
 * Merges the on-screen stick, keyboard and gamepad into one direction and magnitude. Both getters
 * ask SecondStick first and fall back to the on-screen control when it gives zero, so they
 * describe the same source.
 */
#include "game/Screens/DynamicJoystickController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/InputState.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(DynamicJoystickController);

void DynamicJoystickController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "dynamicJoystick", dynamicJoystick);
}

void DynamicJoystickController::Inject(Engine::Injection& injection)
{
    // A stick shown without a device (a preview) has only the control.
    injection.Optional(device);
}

glm::vec2 DynamicJoystickController::SecondStick() const
{
    // Zero is also the signal to the callers to read the control instead.
    if (!device || (dynamicJoystick.IsValid() && dynamicJoystick->IsHeld()))
        return glm::vec2(0.0f);
    const glm::vec2 keys = device->KeyboardStick();
    const glm::vec2 pad = device->GamepadStick();
    // The longer one wins whole, without blending; a tie goes to the keys. Keys at (1, 1) have
    // length 1.41 and come out as about (0.71, 0.71).
    const glm::vec2 stick = glm::length(pad) > glm::length(keys) ? pad : keys;
    const float length = glm::length(stick);
    // Diagonal keys reach past the unit circle; a stick never does.
    return length > 1.0f ? stick / length : stick;
}

glm::vec2 DynamicJoystickController::Direction() const
{
    if (const glm::vec2 second = SecondStick(); second != glm::vec2(0.0f))
        return second;
    return dynamicJoystick.IsValid() ? dynamicJoystick->Direction() : glm::vec2(0.0f);
}

float DynamicJoystickController::Magnitude() const
{
    // Same order as in Direction; a second stick's length is at most about 1 after the scaling.
    if (const glm::vec2 second = SecondStick(); second != glm::vec2(0.0f))
        return glm::length(second);
    if (!dynamicJoystick.IsValid())
        return 0.0f;
    return glm::length(glm::vec2(dynamicJoystick->Horizontal(), dynamicJoystick->Vertical()));
}

} // namespace DefaultNamespace
