#pragma once

#include "engine/scene/Component.h"
#include "game/Playground/ThumbInput.h"

#include <memory>

namespace Engine
{
class Camera;
class DebugConsole;
class EventSystem;
class InputState;
class Joystick;
} // namespace Engine

namespace Playground
{

class PlaygroundCharacter;

// Turns the player's thumb into play: the engine's joystick steers the
// character relative to the camera's view, a tap on a box flings it, Space (or the ragdoll
// button) drops the character as a ragdoll and stands it up again. After a
// fling the next one waits `flingCooldown` seconds (real time). The
// interface takes the pointer first: a touch that starts on it is not the
// game's. Input is ignored while the debug console uses the pointer.
class PlaygroundController final : public Engine::Component
{
    VL_COMPONENT(PlaygroundController)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    Engine::Ref<PlaygroundCharacter> character;
    Engine::Ref<Engine::Camera> camera;
    // The interface's event system (optional): touches it takes are not ours.
    Engine::Ref<Engine::EventSystem> events;
    // The on-screen stick (optional): a touch on its area steers through it
    // (and still flings with a tap); keys and the gamepad steer without it.
    Engine::Ref<Engine::Joystick> joystick;
    float tapRange = 60.0f;
    float flingCooldown = 1.5f; // seconds

    PlaygroundController() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    const ThumbInput& Thumb() const { return mThumb; }
    // Flings a box under the screen point (pixels, bottom-left origin).
    // Refused while the fling cooldown runs.
    bool TapAt(const glm::vec2& screen);
    // Seconds until the next fling is allowed (0: ready).
    float CooldownLeft() const;
    void ToggleRagdoll();

protected:
    PlaygroundController(const PlaygroundController& other);
    void Update() override;

private:
    std::shared_ptr<Engine::InputState> mInput;
    std::shared_ptr<Engine::DebugConsole> mConsole;
    ThumbInput mThumb;
    double mNextFlingTime = 0.0; // unscaled time
};

} // namespace Playground
