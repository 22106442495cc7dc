#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/ui/canvas/CanvasGroup.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

class WorldProgressView;

// How far the player is through the current world, shown for a moment as
// the next level starts: the bar runs from the last count to the new one,
// holds, and the whole overlay fades away.
class WorldProgressScreen : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(WorldProgressScreen)

public:
    static constexpr float cLeadIn = 0.3f;
    static constexpr float cHold = 1.0f;
    static constexpr float cFadeOut = 1.0f;

    Engine::Ref<WorldProgressView> worldProgressView;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

private:
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
