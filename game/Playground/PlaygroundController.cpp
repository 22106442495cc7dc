/*
 * Reads the shared input state once per frame through the thumb sampler and acts on it in a fixed
 * order: ragdoll key, tap, then steering. Taps become a ray from the camera that may fling a box,
 * and steering becomes a ground direction handed to the character. The scene references may be
 * empty, and each step does without the ones it lacks. The time of the next allowed fling links
 * TapAt to CooldownLeft, which other components can poll.
 */
#include "game/Playground/PlaygroundController.h"

#include "engine/container/Container.h"
#include "engine/debug/DebugConsole.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/Playground/Flingable.h"
#include "game/Playground/FollowCamera.h"
#include "game/Playground/PlaygroundCharacter.h"

#include <glm/geometric.hpp>

namespace Playground
{

// Copies the scene references and tuning. Injected services, thumb state and the running cooldown
// are left for the copy to build up itself.
PlaygroundController::PlaygroundController(const PlaygroundController& other)
    : Component(other), character(other.character), camera(other.camera), events(other.events),
      joystick(other.joystick), tapRange(other.tapRange), flingCooldown(other.flingCooldown)
{
}

void PlaygroundController::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "character", character);
    Engine::Field(visitor, "camera", camera);
    Engine::Field(visitor, "events", events);
    Engine::Field(visitor, "joystick", joystick);
    Engine::Field(visitor, "tapRange", tapRange);
    Engine::Field(visitor, "flingCooldown", flingCooldown);
}

void PlaygroundController::Inject(Engine::Injection& injection)
{
    injection.Get(mInput);
    // The console may be absent, so each use of it tests the pointer first.
    injection.Optional(mConsole);
}

void PlaygroundController::Update()
{
    if (!mInput)
        return;
    const Engine::InputState& input = *mInput;
    // Asked at the moment a touch goes down, whatever order the event
    // system and this controller update in.
    const ThumbInput::PointerFilter overUi = [this](const glm::vec2& screen)
    {
        // The console's panels count as interface: a drag that starts on one
        // moves the panel, not the runner.
        if (mConsole && mConsole->CapturesPoint(screen))
            return true;
        Engine::EventSystem* system = events.Get();
        if (system == nullptr || !system->IsActiveAndEnabled())
            return false;
        const Engine::Ref<Engine::GameObject> hit = system->Raycast(screen);
        // The stick's area is the game's own: a tap there still flings.
        return hit.IsValid() && !(joystick.IsValid() && hit.Get() == &joystick->Owner());
    };
    // Unscaled time keeps gesture timing the same when the game is slowed or paused.
    mThumb.Sample(input, GetWorld().GetTime().UnscaledDeltaTime(), mConsole && mConsole->WantsPointer(),
                  overUi);
    if (input.KeyPressedThisFrame(Engine::EKey::Space))
        ToggleRagdoll();
    if (const auto tap = mThumb.Tap())
        TapAt(*tap);

    PlaygroundCharacter* runner = character.Get();
    Engine::Camera* view = camera.Get();
    // Tested only after the tap, so boxes can be flung in a scene without a character.
    if (runner == nullptr)
        return;
    // Up the screen is away from the camera, on the ground plane. A
    // following camera's own offset gives the steady direction: its view
    // swings while it catches up, and steering must not swing with it.
    glm::vec3 forward(0.0f, 0.0f, 1.0f);
    if (view != nullptr)
    {
        const auto* follow = view->Owner().GetComponent<FollowCamera>();
        // The offset leads from the target to the camera, so its negative looks at the target: (0,
        // 6, -8) gives (0, -6, 8), which flattens to (0, 0, 1).
        const glm::vec3 f = follow ? -follow->offset : view->GetTransform().Forward();
        // A camera looking straight down has no ground direction to normalize; +z then stays as
        // forward.
        if (f.x * f.x + f.z * f.z > 1e-6f)
            forward = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
    }
    // Forward turned a quarter to the right about the up axis: (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    glm::vec2 stick = mThumb.Stick();
    // A held pad wins. With a pad in the scene, a drag elsewhere steers nothing, and the sampler's
    // stick counts only while no drag runs.
    if (const Engine::Joystick* pad = joystick.Get())
        stick = pad->IsHeld() ? pad->Direction() : (mThumb.IsDragging() ? glm::vec2(0.0f) : stick);
    runner->SetMoveInput(right * stick.x + forward * stick.y);
}

bool PlaygroundController::TapAt(const glm::vec2& screen)
{
    Engine::Camera* view = camera.Get();
    Engine::PhysicsSystem* physics = Engine::PhysicsSystem::Of(GetWorld());
    if (view == nullptr || physics == nullptr || CooldownLeft() > 0.0f)
        return false;
    // Two points under the same pixel, one unit apart in depth, give the ray its direction.
    const glm::vec3 origin = view->ScreenToWorldPoint({screen.x, screen.y, view->nearClipPlane});
    const glm::vec3 through = view->ScreenToWorldPoint({screen.x, screen.y, view->nearClipPlane + 1.0f});
    Engine::PhysicsSystem::Hit hit;
    if (!physics->Raycast(origin, glm::normalize(through - origin), tapRange, hit, Engine::cAllLayers,
                          Engine::EQueryTriggers::Ignore))
        return false;
    Flingable* flingable = hit.rigidbody ? hit.rigidbody->Owner().GetComponent<Flingable>() : nullptr;
    if (flingable == nullptr)
        return false;
    flingable->Fling(origin);
    // Reached only after a real fling, so a miss costs no wait. A fling at 10.0 s with a cooldown
    // of 1.5 s blocks until 11.5 s; at 10.4 s CooldownLeft returns 1.1.
    mNextFlingTime = GetWorld().GetTime().UnscaledTime() + flingCooldown;
    return true;
}

float PlaygroundController::CooldownLeft() const
{
    // Subtracted as double and narrowed afterwards, so a long session does not blur the small
    // difference.
    const double left = mNextFlingTime - GetWorld().GetTime().UnscaledTime();
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

void PlaygroundController::ToggleRagdoll()
{
    if (PlaygroundCharacter* runner = character.Get())
        runner->SetRagdoll(!runner->IsRagdoll());
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::PlaygroundController);
