#pragma once

#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class Canvas;
class RectTransform;
} // namespace Engine

namespace LibraryOrlix::FloatingJoystick::View
{

// Draws the floating stick: the ring (`container`) shows only while the
// finger is down, centred where the touch began; the knob (`stick`) sits
// along the direction, up to `stickMax` canvas units out.
class FloatingJoystickView final : public Engine::Component
{
    VL_COMPONENT(FloatingJoystickView)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    float stickMax = 100.0f;
    Engine::Ref<Engine::RectTransform> stick;
    Engine::Ref<Engine::RectTransform> container;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Controller::FloatingJoystickController> floatingJoystickController;
    Engine::Ref<Miscellaneous::Controller::InputController> inputController;
    Engine::Ref<Engine::Canvas> canvas;
};

} // namespace LibraryOrlix::FloatingJoystick::View
