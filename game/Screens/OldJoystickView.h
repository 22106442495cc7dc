#pragma once

#include "game/Screens/AbstractJoystickView.h"

#include <memory>

namespace Engine
{
class CanvasGroup;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

struct Settings;

// The old controls: nothing shows until the thumb lands; the stick fades
// in under it and out again when it lifts.
class OldJoystickView final : public AbstractJoystickView
{
    VL_COMPONENT(OldJoystickView)

public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    void OnTouch(bool isTouch) override;

private:
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
