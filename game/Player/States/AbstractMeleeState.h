#pragma once

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/States/AbstractPlayerState.h"

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Engine
{
class Container;
class PhysicsSystem;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class HitStop;
class HumanPlayerController;
class PlayerAnimatorRelay;
class PlayerController;

// One attack on one opponent: the clip's trigger, a lunge along the
// attack's direction that follows the clip's "kickVelocity" curve, the blow
// at the clip's "OnMelee(limb)" frame, the freeze of an instant at its
// "OnSlomo", and the hand-back to moving once the animator leaves the
// attack for "Run" or "Idle".
//
// The hand-back is watched frame by frame: the animator blending into the
// attack (or already playing it: a short blend can be missed between two
// polls), then playing it, then blending out to "Run" or "Idle". A clip
// that never gets there (a broken animator) would leave the player without
// control, so after cSafetyTimeout seconds of game time the attack hands
// back anyway.
class AbstractMeleeState : public AbstractPlayerState
{
public:
    struct AttackModel
    {
        std::string trigger;
        std::string animationName; // the tag of the attack's animator state
    };

    static constexpr float cTurnDuration = 0.3f;
    static constexpr float cSafetyTimeout = 3.0f;
    // The animator "speed" an attack writes stays in this band, so the
    // attack exits to "Run" unless the body has stopped.
    static constexpr float cMinAnimatorSpeed = 0.15f;
    static constexpr float cMaxAnimatorSpeed = 1.0f;

    void Inject(Engine::Injection& injection) override;

    DefaultNamespace::ComputerPlayerController* ComputerPlayerController() const
    {
        return computerPlayerController.Get();
    }
    void SetComputerPlayerController(DefaultNamespace::ComputerPlayerController* opponent);
    DefaultNamespace::HumanPlayerController* HumanPlayerController() const
    {
        return humanPlayerController.Get();
    }
    const glm::vec3& LookDirection() const { return lookDirection; }
    const AttackModel& Attack() const { return attack; }
    bool IsStopped() const { return isStopped; }

    void Start() override;
    void Tick() override;
    void PhysicsTick() override;
    void Stop() override;
    float GetAnimatorSpeed(const glm::vec3& flatVelocity) const override;

    virtual AttackModel GetAttack() = 0;

private:
    enum class EWait
    {
        EnterAttack,
        PlayAttack,
        LeaveAttack,
        Done,
    };

    void IgnoreOpponent(bool ignore);
    void OnMelee(const std::string& limb);

    Engine::Ref<DefaultNamespace::ComputerPlayerController> computerPlayerController;
    Engine::Ref<DefaultNamespace::HumanPlayerController> humanPlayerController;
    Engine::Ref<PlayerAnimatorRelay> playerAnimatorRelay;
    std::shared_ptr<Engine::Container> diContainer;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    std::shared_ptr<HitStop> hitStop;

    glm::vec3 lookDirection{0.0f, 0.0f, 1.0f};
    bool isStopped = false;
    AttackModel attack;
    EWait wait = EWait::EnterAttack;
    float elapsed = 0.0f;
    Engine::Tween turn;
    Engine::ScopedConnection meleeConnection;
};

} // namespace DefaultNamespace
