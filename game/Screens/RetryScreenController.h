#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"

#include <memory>

namespace Engine
{
class SignalBus;
}

namespace DefaultNamespace
{

// Shown after a loss without a revive: its button asks the session to
// reload the level.
class RetryScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(RetryScreenController)

public:
    Engine::Ref<Engine::Button> retryButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Set when the revive screen hands over to this one (its offer was
    // declined or the video not watched).
    bool TransitionFromRevive() const { return transitionFromRevive; }
    void SetTransitionFromRevive(bool value) { transitionFromRevive = value; }

    void OnRetryClicked();

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::SignalBus> bus;
    bool transitionFromRevive = false;
    Engine::ScopedConnection mRetryClicked;
};

} // namespace DefaultNamespace
