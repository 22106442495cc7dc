#pragma once

#include "game/Screens/AbstractJoystickView.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class CanvasGroup;
class RectTransform;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

struct Settings;

// The new controls: the stick rests in view and dims while the thumb is
// on it; released, it lights up again and jumps back to its rest place.
class JoystickView final : public AbstractJoystickView
{
    VL_COMPONENT(JoystickView)

public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // The stick's visual node (the joystick object's first child).
    Engine::Ref<Engine::RectTransform> joystick;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    void OnTouch(bool isTouch) override;

    const glm::vec3& JoystickDefaultPosition() const { return joystickDefaultPosition; }

protected:
    void Awake() override;

private:
    glm::vec3 joystickDefaultPosition{0.0f};
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
