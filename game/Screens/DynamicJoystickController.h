#pragma once

#include "library/FloatingJoystick/IJoystickController.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/Joystick.h"

namespace DefaultNamespace
{

// The game's view of the on-screen stick control next to it (the dynamic
// kind: the ring starts where the thumb lands and follows a long pull).
class DynamicJoystickController final : public Engine::Component,
                                        public LibraryOrlix::FloatingJoystick::IJoystickController
{
    VL_COMPONENT(DynamicJoystickController)

public:
    Engine::Ref<Engine::Joystick> dynamicJoystick;

    void Reflect(Engine::FieldVisitor& visitor) override;

    glm::vec2 Direction() const override;
    float Magnitude() const override;
};

} // namespace DefaultNamespace
