#pragma once

#include "game/Screens/AbstractJoystickView.h"
#include "library/Screens/Controller/ScreenController.h"

#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class CanvasGroup;
class Container;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

// The screen that carries the stick while the player moves. Every showing
// starts from the stick's released look; the stick's graphic as a whole is
// shown and hidden apart from the screen (the flows hide it while control
// is away and fade it back when control returns).
class MoveScreenController final : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(MoveScreenController)

public:
    static constexpr float cGraphicFadeTime = 0.4f;

    // Over the whole stick graphic.
    Engine::Ref<Engine::CanvasGroup> parentCanvasGroup;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The move screen's own context: the stick, its view and its filter.
    const std::shared_ptr<Engine::Container>& Container() const { return container; }
    AbstractJoystickView* JoystickView() const { return abstractJoystickView.Get(); }

    // Binds into `context` the move screen made from `screenTemplate` (once,
    // when the context starts) and the stick of the screen's own context,
    // which is how the rest of the game reaches the stick.
    static void BindFromTemplate(Engine::Container& context,
                                 const Engine::Ref<Engine::GameObject>& screenTemplate);

    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    void SetJoystickGraphicEnabled(bool enabled, bool instantly);

private:
    std::shared_ptr<Engine::Container> container;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<AbstractJoystickView> abstractJoystickView;
};

} // namespace DefaultNamespace
