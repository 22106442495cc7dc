#include "game/Screens/DynamicJoystickController.h"

#include "engine/content/ComponentRegistry.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(DynamicJoystickController);

void DynamicJoystickController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "dynamicJoystick", dynamicJoystick);
}

glm::vec2 DynamicJoystickController::Direction() const
{
    return dynamicJoystick.IsValid() ? dynamicJoystick->Direction() : glm::vec2(0.0f);
}

float DynamicJoystickController::Magnitude() const
{
    if (!dynamicJoystick.IsValid())
        return 0.0f;
    return glm::length(glm::vec2(dynamicJoystick->Horizontal(), dynamicJoystick->Vertical()));
}

} // namespace DefaultNamespace
