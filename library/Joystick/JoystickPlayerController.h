#pragma once

#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Joystick/JoystickPlayerSettings.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LibraryOrlix::Joystick
{

// Turns the on-screen stick into the velocity and turning of the player's
// body, once per physics step. It knows no obstacles: each move state owns
// one and reshapes its output with velocity post-processors (extra run
// speed, axis constraints on walls, ledges and beams).
//
// Lives on an object under the player's root with no local rotation, so its
// forward is the player's. The stick maps to the ground plane ignoring the
// camera (stick up is world +z): the camera never yaws.
class JoystickPlayerController final : public Engine::Component
{
    VL_COMPONENT(JoystickPlayerController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::FixedUpdate;

    using VelocityPostProcessor = std::function<glm::vec3(const glm::vec3&)>;

    void Inject(Engine::Injection& injection) override;

    bool HasControl() const { return hasControl; }
    void SetHasControl(bool value) { hasControl = value; }
    // Body speed over the curve's speed at the last deflection: about 1 at
    // full deflection without extra speed; 0 when the curve gives nothing.
    float MoveSpeed() const { return moveSpeed; }
    void SetMoveSpeed(float value) { moveSpeed = value; }
    float Sensitivity() const { return sensitivity; }
    void SetSensitivity(float value) { sensitivity = value; }
    const glm::vec3& LastDirection() const { return lastDirection; }
    void SetLastDirection(const glm::vec3& value) { lastDirection = value; }

    // Post-processors run in registration order. Functions cannot be
    // compared, so each is registered under an id: registering an id again
    // keeps the first, and unregistering takes the id.
    void RegisterVelocityPostProcessor(const std::string& id, VelocityPostProcessor processor);
    void UnregisterVelocityPostProcessor(const std::string& id);

    void UpdateMovement(float dt);

protected:
    void FixedUpdate() override;

private:
    struct PostProcessor
    {
        std::string id;
        VelocityPostProcessor apply;
    };

    void Turn(float dt);

    bool hasControl = true;
    float moveSpeed = 0.0f;
    float sensitivity = 1.0f;
    glm::vec3 lastDirection{0.0f};
    float lastMagnitude = 0.0f;
    std::vector<PostProcessor> velocityPostProcessors;

    Engine::Ref<Miscellaneous::Controller::InputController> inputController;
    Engine::Ref<FloatingJoystick::IJoystickController> joystickController;
    std::shared_ptr<JoystickPlayerSettings> settings;
    Engine::Ref<Engine::Rigidbody> body;
};

} // namespace LibraryOrlix::Joystick
