#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

#include <memory>
#include <string>

namespace Engine
{
class Localization;
class SignalBus;
} // namespace Engine
namespace DefaultNamespace::Game::Scripts::World
{
class WorldController;
}
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

class WorldProgressView;

// Shown instead of the level-won screen when a level completes its world:
// the headline names the world just finished, the bar fills up to the next
// world's icon, which bursts as the new world begins, and only then does
// the next button come in.
class WorldWinScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(WorldWinScreenController)

public:
    Engine::Ref<Engine::Text> worldText;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<WorldProgressView> worldProgressView;
    // The nested screen holding the next button.
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenController> buttonScreenController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    // Takes the world being played now as the one to celebrate; called
    // before the win moves the world counter on.
    void SetToCurrent();
    int ShownWorld() const { return cachedWorldIndex; }
    const std::string& CachedWorldTitle() const { return cachedWorldTitle; }

    Engine::Promise<> UpdateWorldProgressView();
    Engine::Promise<> TryPlayNextWorldAnimation();
    void OnNextClicked();

protected:
    void Awake() override;

private:
    bool MovedToNewWorld() const;

    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Engine::Localization> localization;
    Engine::Ref<Game::Scripts::World::WorldController> worldController;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    int cachedWorldIndex = 0;
    std::string cachedWorldTitle;
    Engine::ScopedConnection mNextClicked;
};

} // namespace DefaultNamespace
