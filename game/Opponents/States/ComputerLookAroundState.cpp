/*
 * Plays the search as a sequence of four turns: to one edge of the cone, back to the middle, to
 * the other edge and back again. It leads on in one of two ways: Tick sees the player and starts
 * the shooting state, or the sequence completes and starts the lost-player state. Stop kills the
 * sequence, so a search that has been left cannot change the state later.
 */
#include "game/Opponents/States/ComputerLookAroundState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerLostPlayerState.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Session/Settings.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

void ComputerLookAroundState::Inject(Engine::Injection& injection)
{
    AbstractComputerState::Inject(injection);
    injection.Get(playerController);
    injection.Get(tweens);
}

void ComputerLookAroundState::Start()
{
    AbstractComputerState::Start();
    ComputerPlayerController* self = playerController.Get();
    const auto& settings = GetSettings();
    if (self == nullptr || !settings || !tweens)
        return;
    if (AttributeWeaponController* weapon = self->Weapon())
        weapon->SetLineType(AttributeWeaponController::LineTypes::Inactive);
    self->SetLaserPrecise(false);
    // Kept from the moment of entry, because the tweens turn the transform and its forward soon
    // stops being the middle of the sweep.
    startDirection = self->GetTransform().Forward();
    // Tuning that is no number, or a search of negative length, would turn
    // the guard into no direction or ask the tweens for the impossible: such
    // a sweep is none, and the guard gives up at once.
    const float cone = settings->computerConeAngle;
    // A cone of 60 gives 30 to each side. One that is not finite gives 0, which makes both edges
    // equal to the start direction.
    const float half = std::isfinite(cone) ? 0.5f * cone : 0.0f;
    direction1 = Engine::Math::AngleAxis(-half, Engine::Math::cUp) * startDirection;
    direction2 = Engine::Math::AngleAxis(half, Engine::Math::cUp) * startDirection;
    const float speed = settings->computerLookAroundSpeed;
    // The setting works as a length of time, so a larger value makes a slower search: 2 gives each
    // of the four turns 1, or 4 in all, and a negative value is raised to 0.
    const float step = std::isfinite(speed) ? std::max(0.0f, 0.5f * speed) : 0.0f;
    Engine::Transform& transform = self->GetTransform();
    sequence = tweens->CreateSequence();
    sequence
        .Append(
            Engine::TweenLookRotation(*tweens, transform, direction1, step).SetEase(Engine::EEase::OutQuad))
        .Append(Engine::TweenLookRotation(*tweens, transform, startDirection, step)
                    .SetEase(Engine::EEase::Linear))
        .Append(
            Engine::TweenLookRotation(*tweens, transform, direction2, step).SetEase(Engine::EEase::OutQuad))
        .Append(Engine::TweenLookRotation(*tweens, transform, startDirection, step)
                    .SetEase(Engine::EEase::OutQuad))
        .OnComplete(
            [self = playerController]
            {
                if (self.IsValid() && self->StateMachine())
                    self->StateMachine()->StartState<ComputerLostPlayerState>();
            });
}

void ComputerLookAroundState::Tick()
{
    AbstractComputerState::Tick();
    ComputerPlayerController* self = playerController.Get();
    if (self == nullptr)
        return;
    self->UpdateAimPointAndLaser();
    ComputerPlayerController::Hit hit;
    // The test uses the narrow fixed angle and not the cone from the settings, so a player near
    // the edge of the cone is found only as the sweep turns towards him.
    if (self->IsHumanPlayerInSight(hit, cFindAngle))
        if (auto* machine = self->StateMachine())
            machine->StartState<ComputerShootPlayerState>();
}

void ComputerLookAroundState::Stop()
{
    // Without its completion: a stopped search never gives up on its own.
    sequence.Kill();
    AbstractComputerState::Stop();
}

} // namespace DefaultNamespace
