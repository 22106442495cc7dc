#pragma once

#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <memory>

namespace Engine
{
class InputState;
}

namespace LibraryOrlix::FloatingJoystick::Controller
{

// The studio's own floating stick: its centre is where the touch began, and
// it follows a finger that pulls far past full deflection. Read in screen
// pixels straight from the touch (no interface element needed).
class FloatingJoystickController final : public Engine::Component, public IJoystickController
{
    VL_COMPONENT(FloatingJoystickController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Inject(Engine::Injection& injection) override;

    glm::vec2 Direction() const override { return direction; }
    float Magnitude() const override { return magnitude; }
    // Screen pixels, origin bottom-left.
    glm::vec2 StartPosition() const { return startPosition; }

protected:
    void Update() override;

private:
    glm::vec2 direction{0.0f};
    float magnitude = 0.0f;
    glm::vec2 startPosition{0.0f};
    bool wasTouching = false;
    Engine::Ref<Miscellaneous::Controller::InputController> inputController;
    std::shared_ptr<FloatingJoystickSettings> settings;
    std::shared_ptr<Engine::InputState> device;
};

} // namespace LibraryOrlix::FloatingJoystick::Controller
