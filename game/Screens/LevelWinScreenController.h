#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/LocalizedText.h"

#include <memory>

namespace Engine
{
class SignalBus;
}
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

class CurrencyCounterScreenElementController;

// Shown when a level is won: the title with the level's number, the reward
// counter and the next button, which asks the session to continue.
class LevelWinScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(LevelWinScreenController)

public:
    Engine::Ref<Engine::LocalizedText> title;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<CurrencyCounterScreenElementController> currencyCounterScreenElementController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // The reward was multiplied by a rewarded video on this showing.
    bool WasRvSuccesfullyUsed() const { return wasRvSuccesfullyUsed; }
    void SetWasRvSuccesfullyUsed(bool value) { wasRvSuccesfullyUsed = value; }

    void OnNextClicked();

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    bool wasRvSuccesfullyUsed = false;
    Engine::ScopedConnection mNextClicked;
};

} // namespace DefaultNamespace
