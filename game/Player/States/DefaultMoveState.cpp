/*
 * Adds a speed bonus to ordinary running that depends on how long the player has been flat out.
 * Start hooks a post-processor into the joystick movement component and Stop unhooks it; in
 * between, Tick measures the flat-out time and the post-processor reads it to scale the horizontal
 * velocity. Tick also keeps the player's own running time, which the melee attack reads to choose
 * between a kick and a punch.
 */
#include "game/Player/States/DefaultMoveState.h"

#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Joystick/JoystickPlayerController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/container/Container.h"
#include "engine/scene/World.h"

namespace DefaultNamespace
{

namespace
{
// "Flat out": the stick and the body both at (nearly) their top.
constexpr float cTopSpeedThreshold = 0.98f;
// What the shoes add to the extra-speed factor.
constexpr float cShoesBonus = 0.2f;
} // namespace

void DefaultMoveState::Inject(Engine::Injection& injection)
{
    AbstractMoveState::Inject(injection);
    injection.Get(floatingJoystickController);
}

void DefaultMoveState::Start()
{
    AbstractMoveState::Start();
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
        player->SetRunningTotalTime(0.0f);
    if (auto* movement = JoystickPlayerController())
        // The state lives as long as its movement component can call this:
        // Stop unregisters it before the state goes.
        movement->RegisterVelocityPostProcessor(cPostProcessorId, [this](const glm::vec3& v)
                                                { return OnPostProcessVelocity(v); });
}

void DefaultMoveState::Tick()
{
    AbstractMoveState::Tick();
    auto* movement = JoystickPlayerController();
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (movement == nullptr || player == nullptr)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const float moveSpeed = movement->MoveSpeed();
    // Counts movement at whatever speed, and a frame at zero speed resets it. The flat-out timer
    // below is stricter and restarts as soon as either value drops under 0.98.
    player->SetRunningTotalTime(moveSpeed > 0.0f ? player->RunningTotalTime() + dt : 0.0f);
    const float magnitude =
        floatingJoystickController.IsValid() ? floatingJoystickController->Magnitude() : 0.0f;
    if (moveSpeed >= cTopSpeedThreshold && magnitude >= cTopSpeedThreshold)
        runningTopSpeedTime += dt;
    else
        runningTopSpeedTime = 0.0f;
}

glm::vec3 DefaultMoveState::OnPostProcessVelocity(const glm::vec3& velocity) const
{
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    const auto* input = OwnInput();
    if (player == nullptr || input == nullptr || !GetSettings())
        return velocity;
    std::vector<Engine::PhysicsSystem::Hit> hits;
    // In the air or with no finger down the velocity passes through unscaled.
    if (!player->IsGrounded(hits) || !input->IsTouching())
        return velocity;
    // The bonuses add up rather than multiply: a curve value of 0.1 with the shoes gives 1 + 0.1 +
    // 0.2 = 1.3.
    float k = 1.0f + GetSettings()->runExtraSpeedCurve.Evaluate(runningTopSpeedTime);
    if (player->GetShoes)
        k += cShoesBonus;
    // y is passed through so the bonus does not alter vertical motion such as a fall.
    return {velocity.x * k, velocity.y, velocity.z * k};
}

void DefaultMoveState::Stop()
{
    if (auto* movement = JoystickPlayerController())
        movement->UnregisterVelocityPostProcessor(cPostProcessorId);
    AbstractMoveState::Stop();
}

} // namespace DefaultNamespace
