#pragma once

#include "game/World/WorldController.h"
#include "library/Screens/Controller/ScreenController.h"

#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

// How far the player is through the current world, shown for a moment as
// the next level starts: the bar runs from the last count to the new one.
class WorldProgressScreen : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(WorldProgressScreen)

public:
    Engine::Ref<Engine::UiImage> progressFill;
    Engine::Ref<Engine::Text> progressText;
    // How long the whole show stays up (real seconds), progress included.
    float showDuration = 1.2f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    float ShownProgress() const;

private:
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<Game::Scripts::World::WorldController> worldController;
};

} // namespace DefaultNamespace
