#pragma once

#include "engine/container/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Levels/LevelController.h"
#include "game/Screens/MoveScreenController.h"

#include <memory>

namespace DefaultNamespace
{

// The session flow of a level opened on its own: the level starts at
// once (the move screen shown, the player given control), a granted
// revive (ReviveSignal) revives the player through the level, and the
// level's end is remembered for whoever drives the run (the autopilot).
class StandaloneLevelController final : public Engine::Component
{
    VL_COMPONENT(StandaloneLevelController)

public:
    enum class EOutcome
    {
        Playing,
        Won,
        Lost,
    };

    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Inject(Engine::Injection& injection) override;

    EOutcome Outcome() const { return outcome; }
    LevelController* Level() const { return level.Get(); }

protected:
    void Start() override;
    // The level starts on the first frame after every object of the scene
    // has started, so nothing that starts later (the player's warm-up)
    // takes back the control the start gives.
    void Update() override;

private:
    bool started = false;
    EOutcome outcome = EOutcome::Playing;
    Engine::Ref<LevelController> level;
    Engine::Ref<MoveScreenController> moveScreen;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::ScopedConnection finished;
    Engine::ScopedConnection revive;
};

} // namespace DefaultNamespace
