#pragma once

#include "game/World/WorldController.h"
#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

#include <memory>

namespace Engine
{
class SignalBus;
}

namespace DefaultNamespace
{

// Shown instead of the level-won screen when a level completes its world.
class WorldWinScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(WorldWinScreenController)

public:
    Engine::Ref<Engine::Text> worldText;
    Engine::Ref<Engine::Button> nextButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Takes the world being played now as the one to celebrate; called
    // before the win moves the world counter on.
    void SetToCurrent();
    int ShownWorld() const { return mShownWorld; }

    void OnNextClicked();

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<Game::Scripts::World::WorldController> worldController;
    int mShownWorld = 0;
    Engine::ScopedConnection mNextClicked;
};

} // namespace DefaultNamespace
