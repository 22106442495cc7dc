#pragma once

#include "library/FloatingJoystick/IJoystickController.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/Joystick.h"

#include <memory>

namespace Engine
{
class InputState;
}

namespace DefaultNamespace
{

// The game's view of the on-screen stick control next to it (the dynamic
// kind: the ring starts where the thumb lands and follows a long pull).
// While no finger holds the control, the device's second sticks — arrows
// or WASD, a game controller's left stick — steer through it instead, so
// desktop and controller play take the same path as a thumb.
class DynamicJoystickController final : public Engine::Component,
                                        public LibraryOrlix::FloatingJoystick::IJoystickController
{
    VL_COMPONENT(DynamicJoystickController)

public:
    Engine::Ref<Engine::Joystick> dynamicJoystick;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    glm::vec2 Direction() const override;
    float Magnitude() const override;

private:
    // The keys' or the pad's stick, whichever is pushed further; zero when
    // a finger holds the control.
    glm::vec2 SecondStick() const;

    std::shared_ptr<Engine::InputState> device;
};

} // namespace DefaultNamespace
