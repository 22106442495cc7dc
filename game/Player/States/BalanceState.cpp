/*
 * Holds the player on a beam by splitting its position in the beam's frame. Start records the
 * offset and tweens it to zero, and each LateTick writes back that shrinking x and y with the
 * player's current z, so movement along the beam stays free. The beam has to be set before Start,
 * which otherwise records no offset.
 */
#include "game/Player/States/BalanceState.h"

#include "game/Obstacles/BalanceController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

void BalanceState::SetBalanceController(DefaultNamespace::BalanceController& beam)
{
    balanceController = Engine::Ref<DefaultNamespace::BalanceController>(beam);
}

Engine::Transform* BalanceState::Obstacle() const
{
    return balanceController.IsValid() ? &balanceController->GetTransform() : nullptr;
}

Engine::BoxCollider* BalanceState::ObstacleBox() const
{
    return balanceController.IsValid() ? balanceController->BoxCollider() : nullptr;
}

void BalanceState::Start()
{
    AbstractForwardConstrainedMoveState::Start();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("balance", true);
    Engine::Transform* beam = Obstacle();
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (beam == nullptr || player == nullptr)
        return;
    // A player 0.4 to the side starts with x = 0.4 and is drawn to 0 over cCentreDuration, instead
    // of jumping to the line.
    pos = beam->InverseTransformPoint(player->GetTransform().Position());
    if (Engine::TweenManager* tweens = Tweens())
        // Killed in Stop, so it never writes into a stopped state.
        tween = tweens->To<glm::vec3>([this] { return pos; }, [this](const glm::vec3& v) { pos = v; },
                                      glm::vec3(0.0f), cCentreDuration);
    else
        pos = glm::vec3(0.0f);
}

void BalanceState::LateTick()
{
    AbstractForwardConstrainedMoveState::LateTick();
    // The base's late step may have ended this state, and then the body is no longer its to place.
    if (!IsCurrent())
        return;
    Engine::Transform* beam = Obstacle();
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (beam == nullptr || player == nullptr)
        return;
    // Directly, not as a physics move: the body is held on the line, not
    // swept onto it.
    const float z = beam->InverseTransformPoint(player->GetTransform().Position()).z;
    player->GetTransform().SetPosition(beam->TransformPoint({pos.x, pos.y, z}));
}

void BalanceState::Stop()
{
    AbstractForwardConstrainedMoveState::Stop();
    // The tween's callbacks capture this state, so it must not run on after Stop.
    tween.Kill();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("balance", false);
}

} // namespace DefaultNamespace
