#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/RuntimeOnly.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

struct Settings;

// The screen that carries the thumb's joystick while the player steers.
// The session shows it at once and fades the joystick's graphic in and out
// around the screens that pass over it.
class MoveScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(MoveScreenController)

public:
    Engine::Ref<Engine::CanvasGroup> parentCanvasGroup;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Fades over Settings::joystickFadeTime of real time (the graphic must
    // come back while a loss is still slowed down).
    void SetJoystickGraphicEnabled(bool enabled, bool instantly);
    bool IsJoystickGraphicEnabled() const { return mGraphicEnabled; }

private:
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Settings> settings;
    bool mGraphicEnabled = true;
    Engine::RuntimeOnly<Engine::Tween> mFade;
};

} // namespace DefaultNamespace
