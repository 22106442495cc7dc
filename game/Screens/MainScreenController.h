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

// The main menu: the level label and the play button, which asks the
// session to start the loaded level.
class MainScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(MainScreenController)

public:
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::LocalizedText> levelText;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // A tap while the menu is still coming in or going out is dropped: the
    // session would refuse to hide a screen mid-animation, and the level
    // start would be reported twice.
    void OnPlayClicked();

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    Engine::ScopedConnection mPlayClicked;
};

} // namespace DefaultNamespace
