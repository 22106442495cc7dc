#pragma once

#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/content/IAuthoredCheck.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace LibraryOrlix::FloatingJoystick
{
class IJoystickController;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class InputController;
}

namespace DefaultNamespace
{

struct Settings;

// A ladder: a player standing in its trigger who holds the stick upward
// (within 20° of screen up) for `ladderEnterDelay` starts climbing. `Point`
// lies on the climbing line (its x and z hold the climbing player), the
// ladder's forward faces the climb, and its trigger ends below the floor
// the ladder leads to: leaving the trigger at the top (Exit) is how a climb
// ends there.
class LadderView final : public TriggerPlayerController, public Engine::IAuthoredCheck
{
    VL_COMPONENT(LadderView)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::FixedUpdate;
    static constexpr float cMaxSteeringAngle = 20.0f;
    // How far beyond the top of the trigger, along the ladder's forward, a
    // floor must be to step onto, and how far below the trigger's top it
    // may lie.
    static constexpr float cTopStepDistance = 0.6f;
    static constexpr float cTopMaxDrop = 1.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::GameObject* Point() const { return point.Get(); }
    Engine::Event<> Exit;
    HumanPlayerController* PlayerController() const { return playerController.Get(); }
    float SteeringIntoLadderTime() const { return steeringIntoLadderTime; }

    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    Engine::Ref<Engine::GameObject> point;

protected:
    void Start() override;
    void Update() override;
    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController& player) override;

private:
    Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController> joystickController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputController> inputController;
    std::shared_ptr<Settings> settings;
    Engine::Ref<HumanPlayerController> playerController;
    float steeringIntoLadderTime = 0.0f;
};

} // namespace DefaultNamespace
