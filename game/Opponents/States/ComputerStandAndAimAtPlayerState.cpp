/*
 * Turns the standing opponent towards the player and leaves for one of two states: shooting when
 * he is seen nearly straight ahead, looking around when he has been unseen too long. Tick makes
 * both decisions from a single sight check before it turns the body, and a change of state ends
 * the tick. The unseen time is the only value this class carries between ticks.
 */
#include "game/Opponents/States/ComputerStandAndAimAtPlayerState.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerLookAroundState.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace DefaultNamespace
{

using LineTypes = AttributeWeaponController::LineTypes;

void ComputerStandAndAimAtPlayerState::Start()
{
    AbstractComputerAimState::Start();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("standup", true);
    if (ComputerPlayerController* self = Opponent())
        if (AttributeWeaponController* weapon = self->Weapon())
            weapon->ToggleLaserEnabled(true);
}

void ComputerStandAndAimAtPlayerState::Tick()
{
    AbstractComputerAimState::Tick();
    if (!IsStanding())
        return;
    ComputerPlayerController* self = Opponent();
    const auto& settings = GetSettings();
    if (self == nullptr || !settings)
        return;
    self->UpdateAimPointAndLaser();
    ComputerPlayerController::Hit hit;
    float angle = 0.0f;
    const bool seen = self->IsHumanPlayerInSight(hit, &angle);
    if (AttributeWeaponController* weapon = self->Weapon())
        weapon->SetLineType(seen ? LineTypes::Active : LineTypes::Searching);
    const float dt = GetWorld().GetTime().DeltaTime();
    // A single sighting clears the whole unseen time. With a delay of 1 s and ticks of 0.25 s,
    // four unseen ticks in a row from zero lose the player.
    playerOutOfSightDuration = seen ? 0.0f : playerOutOfSightDuration + dt;
    auto* machine = self->StateMachine();
    if (playerOutOfSightDuration >= settings->computerLosePlayerDelay)
    {
        if (machine)
            machine->StartState<ComputerLookAroundState>();
        return;
    }
    // The angle is meaningful only together with a sighting: it starts at 0, which by itself would
    // pass as straight ahead.
    if (seen && angle < cShootAngle)
    {
        if (machine)
            machine->StartState<ComputerShootPlayerState>();
        return;
    }
    const HumanPlayerController* player = self->GetHumanPlayer();
    if (player == nullptr)
        return;
    // The turn does not depend on the player being seen, so the opponent keeps following him
    // behind cover until the delay runs out.
    const glm::vec3 target = player->AimTarget() ? player->AimTarget()->GetTransform().Position()
                                                 : player->GetTransform().Position();
    glm::vec3 look = target - self->GetTransform().Position();
    // Only the horizontal direction counts, so the body does not tilt; a near-zero length has no
    // direction and leaves the rotation alone.
    look.y = 0.0f;
    if (glm::length(look) > 1e-6f)
    {
        Engine::Transform& transform = self->GetTransform();
        transform.SetRotation(Engine::Math::Nlerp(transform.Rotation(), Engine::Math::LookRotation(look),
                                                  TurnFactor(settings->computerStandAimRotationLerp, dt)));
    }
}

} // namespace DefaultNamespace
